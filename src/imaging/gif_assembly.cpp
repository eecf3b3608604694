// The image sequence's GIF: JPEG frames decoded one by one into the GIF writer.
#include "imaging/gif_assembly.h"

#include "imaging/gif_writer.h"
#include "imaging/jpeg_file.h"
#include "platform/prompts.h"
#include "runtime/file_util.h"
#include "runtime/path_util.h"

namespace tarvek {

namespace {

// The GIF, or the reason it could not be written.
std::string writeGif(const std::vector<std::string>& frameFiles, const std::string& outputFile,
                     std::int32_t frameDelay)
{
  // An empty list is refused before any writer is made, with the output's name in the message.
  if (frameFiles.empty())
    return "There is no frame to write to " + outputFile + ".";
  // Frame i is due at i × frameDelay; for example, three frames with a delay of 40 give times 0,
  // 40 and 80, and gifDelays turns these into each frame's delay.
  const std::vector<std::int32_t> delays =
      gifDelays(frameTimes(static_cast<std::int32_t>(frameFiles.size()), frameDelay));
  GifWriter writer(outputFile);
  // Frames are decoded one at a time, so only one frame's pixels are held at once. The first frame
  // that fails to decode or be added ends the GIF with that reason.
  for (std::size_t i = 0; i < frameFiles.size(); ++i) {
    const JpegPicture frame = readJpegFile(frameFiles[i]);
    if (!frame.ok())
      return frame.error;
    if (!writer.addFrame(frame.width, frame.height, frame.rgb.data(), delays[i]))
      return frameFiles[i] + ": " + writer.error();
  }
  if (!writer.finish())
    return writer.error();
  return std::string();
}

} // namespace

std::vector<std::int32_t> frameTimes(std::int32_t n, std::int32_t step)
{
  std::vector<std::int32_t> times;
  for (std::int32_t i = 0; i < n; ++i)
    times.push_back(i * step);
  return times;
}

bool makeAnimatedGIF(const std::vector<std::string>& frameFiles, const std::string& outputFile,
                     std::int32_t frameDelay, Prompts& prompts)
{
  // An empty reason means the GIF was finished. Any other reason is shown to the user.
  const std::string reason = writeGif(frameFiles, outputFile, frameDelay);
  if (!reason.empty()) {
    // The folder named is that of the first frame, or the output's folder when there were no
    // frames.
    const std::string folder = frameFiles.empty() ? folderPart(outputFile)
                                                  : folderPart(frameFiles.front());
    prompts.message("Error - " + reason + "\r\nThe frames are kept in " + folder + ".", "",
                    MessageIcon::None);
    return false;
  }
  // The frames are deleted only after a finished GIF. On any failure they stay on disk.
  for (const std::string& frame : frameFiles)
    deleteFile(frame);
  return true;
}

} // namespace tarvek
