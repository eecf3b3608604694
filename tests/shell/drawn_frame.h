// Where a recorded frame puts the scene's atoms on screen, found by replaying its matrix calls.
#pragma once

// Where a frame recorded by RecordingGl puts the scene's atoms: the matrix
// calls of the log are replayed as GL would apply them, and the spheres of
// every list the frame draws are taken to normalised device coordinates.

#include "scene/scene_object.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tarvek::test {

// Built once per frame log; the public points, behind and largest hold its results, and nothing
// changes them after construction.
class DrawnFrame {
public:
  using Mat = std::array<double, 16>; // column-major, as GL keeps it
  struct Point {
    double x, y;
  };

  // Replays calls[0, end) for the matrices and projects the sphere lists
  // drawn from frameStart on.
  DrawnFrame(const std::vector<std::string>& calls, std::size_t frameStart, const Scene& scene)
  {
    // Maps each list's sphere buffer id to its record, so a draw call can find the spheres it
    // draws by its first argument.
    std::map<std::uint32_t, const SceneRecord*> lists;
    for (const Scene::SceneList& list : scene.lists())
      lists[list.buffers.spheres] = &list.record;
    Mat projection = identity();
    // modelView is a stack whose back is the current model-view matrix; projection is a single
    // matrix with no stack here, so push and pop on it are ignored.
    std::vector<Mat> modelView{identity()};
    // current points at whichever matrix matrixMode last chose; it starts on the model view, as GL
    // does.
    Mat* current = &modelView.back();
    const std::string sphereDraw = "drawInstances(SPHERES,";
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const std::string& call = calls[i];
      const std::string name = call.substr(0, call.find('('));
      // A sphere draw reads "drawInstances(SPHERES,id,...)"; dropping the word leaves "(id,...)"
      // so args yields the buffer id first. Other draw kinds keep their word, args stops at it and
      // returns nothing, and the empty check below skips them.
      const std::vector<double> a = args(call.rfind(sphereDraw, 0) == 0 ? "(" + call.substr(sphereDraw.size()) : call);
      // Each transform post-multiplies the current matrix, as GL applies them, so the last call
      // acts first on a vertex.
      if (name == "matrixMode")
        current = call.find("PROJECTION") != std::string::npos ? &projection : &modelView.back();
      else if (name == "loadIdentity")
        *current = identity();
      else if (name == "pushMatrix" && current != &projection) {
        // The current pointer is taken again after a push or pop, because the vector may
        // reallocate or drop the old back.
        modelView.push_back(modelView.back());
        current = &modelView.back();
      } else if (name == "popMatrix" && current != &projection && modelView.size() > 1) {
        // The bottom model-view matrix is never popped.
        modelView.pop_back();
        current = &modelView.back();
      } else if (name == "translatef")
        *current = times(*current, translation(a[0], a[1], a[2]));
      else if (name == "rotatef")
        *current = times(*current, rotation(a[0], a[1], a[2], a[3]));
      else if (name == "multMatrixf") {
        Mat m{};
        for (std::size_t k = 0; k < 16; ++k)
          m[k] = a[k];
        *current = times(*current, m);
      } else if (name == "perspective")
        *current = times(*current, perspective(a[0], a[1], a[2], a[3]));
      else if (name == "ortho")
        *current = times(*current, ortho(a[0], a[1], a[2], a[3], a[4], a[5]));
      else if (name == "lookAt")
        *current = times(*current, lookAt(a));
      else if (name == "drawInstances" && i >= frameStart && !a.empty()) {
        // Matrix calls before frameStart still shape the matrices, but only draws from frameStart
        // on are projected.
        const auto list = lists.find(static_cast<std::uint32_t>(a[0]));
        if (list == lists.end())
          continue;
        // Projection times the current model view takes a sphere centre to clip coordinates.
        const Mat all = times(projection, modelView.back());
        for (const SphereRecord& s : list->second->spheres) {
          const std::array<double, 4> c = apply(all, s.centre[0], s.centre[1], s.centre[2]);
          // Dividing by w gives normalised device coordinates, -1 to 1 across the view.
          points.push_back({c[0] / c[3], c[1] / c[3]});
          behind = behind || c[3] <= 0;
          // projection[5] is the projection's y scale; radius times it over w gives the radius in
          // units of half the view height.
          if (c[3] > 0)
            largest = std::max(largest, s.radius * std::fabs(projection[5]) / c[3]);
        }
      }
    }
  }

  std::vector<Point> points;
  // An atom stood at or behind the eye.
  bool behind = false;
  // The largest atom's radius on screen, in halves of the view's height.
  double largest = 0.0;

private:
  // Parses the numbers after the first '(' until ')' or a token from_chars cannot read; after each
  // number it skips exactly one separator character.
  static std::vector<double> args(const std::string& call)
  {
    std::vector<double> out;
    std::size_t at = call.find('(') + 1;
    while (at < call.size() && call[at] != ')') {
      double v = 0;
      const auto r = std::from_chars(call.data() + at, call.data() + call.size(), v);
      if (r.ec != std::errc())
        break;
      out.push_back(v);
      at = static_cast<std::size_t>(r.ptr - call.data()) + 1;
    }
    return out;
  }
  static Mat identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
  static Mat times(const Mat& a, const Mat& b)
  {
    // Column-major product a times b: element (row, c) sums a[row, k] times b[k, c], with index
    // column * 4 + row.
    Mat r{};
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
          r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
    return r;
  }
  static std::array<double, 4> apply(const Mat& m, double x, double y, double z)
  {
    std::array<double, 4> r{};
    // Multiplies m by (x, y, z, 1) and returns the homogeneous result, w last.
    for (int row = 0; row < 4; ++row)
      r[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    return r;
  }
  static Mat translation(double x, double y, double z)
  {
    Mat m = identity();
    // Column-major order puts the translation in elements 12 to 14, the last column.
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
  }
  static Mat rotation(double degrees, double x, double y, double z)
  {
    // The axis is normalised first, so any non-zero length gives the same rotation; the matrix is
    // GL's rotation about that axis.
    const double l = std::sqrt(x * x + y * y + z * z);
    x /= l;
    y /= l;
    z /= l;
    const double a = degrees * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
    return {x * x * (1 - c) + c,     y * x * (1 - c) + z * s, x * z * (1 - c) - y * s, 0,
            x * y * (1 - c) - z * s, y * y * (1 - c) + c,     y * z * (1 - c) + x * s, 0,
            x * z * (1 - c) + y * s, y * z * (1 - c) - x * s, z * z * (1 - c) + c,     0,
            0,                       0,                       0,                       1};
  }
  static Mat perspective(double fovy, double aspect, double n, double f)
  {
    // t is the cotangent of half the vertical field of view; fovy 90 gives t = 1.
    const double t = 1 / std::tan(fovy * 3.14159265358979323846 / 360);
    return {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
  }
  static Mat ortho(double l, double r, double b, double t, double n, double f)
  {
    // Maps the box l..r, b..t, -n..-f onto -1..1 on each axis.
    return {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
            -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
  }
  static Mat lookAt(const std::vector<double>& a)
  {
    // a holds eye, centre and up in that order; f is the view direction from eye to centre.
    std::array<double, 3> f{a[3] - a[0], a[4] - a[1], a[5] - a[2]};
    auto norm = [](std::array<double, 3>& v) {
      const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      for (double& c : v)
        c /= l;
    };
    auto cross = [](const std::array<double, 3>& p, const std::array<double, 3>& q) {
      return std::array<double, 3>{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
    };
    norm(f);
    std::array<double, 3> s = cross(f, {a[6], a[7], a[8]});
    norm(s);
    const std::array<double, 3> u = cross(s, f);
    // Rows s, u and -f in column-major order turn world axes into eye axes; multiplying by the
    // negative-eye translation then puts the eye at the origin.
    const Mat m{s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    return times(m, translation(-a[0], -a[1], -a[2]));
  }
};

} // namespace tarvek::test
