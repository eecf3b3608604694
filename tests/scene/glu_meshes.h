// Scene records drawn as GLU meshes by the fixed-function GL, as references for the ray-cast shapes.
#pragma once

#include "scene/scene_records.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace tarvek::test {

// A sphere record as a GLU sphere of detail slices and stacks, its radius
// times grow, in the record's colour.
inline void drawGluSphere(GLUquadric* q, const SphereRecord& s, int detail, float grow = 1.0f)
{
  glColor4ubv(s.rgba.data());
  glPushMatrix();
  glTranslatef(s.centre[0], s.centre[1], s.centre[2]);
  gluSphere(q, static_cast<double>(s.radius * grow), detail, detail);
  glPopMatrix();
}

// A cylinder record as a GLU cylinder closed by two discs.
inline void drawGluCylinder(GLUquadric* q, const CylinderRecord& c, int slices)
{
  const double d[3]{c.end[0] - c.start[0], c.end[1] - c.start[1], c.end[2] - c.start[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  glColor4ubv(c.rgba.data());
  glPushMatrix();
  glTranslatef(c.start[0], c.start[1], c.start[2]);
  // Turns +z onto the axis.
  const double degrees = std::acos(d[2] / length) * 180.0 / 3.14159265358979;
  if (std::fabs(d[0]) + std::fabs(d[1]) > 1e-9)
    glRotated(degrees, -d[1], d[0], 0.0);
  else if (d[2] < 0)
    glRotated(180.0, 1.0, 0.0, 0.0);
  gluQuadricOrientation(q, GLU_OUTSIDE);
  gluCylinder(q, c.radius, c.radius, length, slices, 1);
  glTranslated(0, 0, length);
  gluDisk(q, 0, c.radius, slices, 1);
  glTranslated(0, 0, -length);
  gluQuadricOrientation(q, GLU_INSIDE);
  gluDisk(q, 0, c.radius, slices, 1);
  gluQuadricOrientation(q, GLU_OUTSIDE);
  glPopMatrix();
}

} // namespace tarvek::test
