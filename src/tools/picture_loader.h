// Loads a picture file onto a pixel canvas for the complex image workspace.
#pragma once

#include <string>

namespace tarvek {

class PixelCanvas;

// Draws the picture at the top left of the canvas on black, cropped or
// padded. The file is read as the image browser reads it (ImageToolkit::read):
// a file that is missing, not a picture, truncated or damaged, and one outside
// the picture budget or the JPEG scan limit, throws RuntimeError with the
// sentence naming the file and the reason; the canvas then keeps its picture.
void loadPictureOntoCanvas(const std::string& path, PixelCanvas& canvas);

} // namespace tarvek
