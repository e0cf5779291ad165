// Turns SVG text into PNG bytes (librsvg and cairo), and lays out contact
// sheets of finished pictures for review.
#pragma once

#include <string>
#include <vector>

class CArtRenderer {
 public:
  // Renders the SVG into a w x h picture: 32-bit with alpha, or opaque
  // 24-bit for screens. False with sError set when the SVG does not parse.
  static bool RenderSvg(const std::string& sSvg, int w, int h, bool bOpaque, std::string& sPng, std::string& sError);
  // The size of a PNG from its header; false when it is no PNG.
  static bool PngSize(const std::string& sPng, int& w, int& h);

  struct SheetEntry {
    std::string sLabel;
    std::string sPng;
  };
  // One sheet: a title and every picture scaled into a cell with its name
  // under it, on a checked background that shows transparency.
  static bool ContactSheet(const std::string& sTitle, const std::vector<SheetEntry>& entries, std::string& sPng,
                           std::string& sError);

  // One town of the town sheet: its background, every plot's map point
  // with the route the workers drive, and a caption.
  struct TownPlot {
    int x = 0, y = 0;
    std::vector<std::pair<int, int>> route;
  };
  struct TownEntry {
    std::string sLabel;
    std::string sDetail;
    std::string sPng;
    std::vector<TownPlot> plots;
  };
  // Every town scaled down with its lots outlined and numbered in plot
  // order and the routes drawn, for checking that plots sit on the lots
  // and routes on the roads.
  static bool TownSheet(const std::vector<TownEntry>& towns, std::string& sPng, std::string& sError);
};
