// The page model's own operations: building paths, comparing pictures by their pixels.
#include "standin/PageModel.h"

namespace standin {

void PagePath::MoveTo(PagePoint p) {
  verbs.push_back(PathVerb::MoveTo);
  points.push_back(p);
}

void PagePath::LineTo(PagePoint p) {
  verbs.push_back(PathVerb::LineTo);
  points.push_back(p);
}

// One verb takes three points here, so verbs and points do not share an index.
void PagePath::BezierTo(PagePoint c1, PagePoint c2, PagePoint end) {
  verbs.push_back(PathVerb::BezierTo);
  points.insert(points.end(), {c1, c2, end});
}

void PagePath::Close() { verbs.push_back(PathVerb::Close); }

void PagePath::Rectangle(double x, double y, double width, double height) {
  MoveTo({x, y});
  LineTo({x + width, y});
  LineTo({x + width, y + height});
  LineTo({x, y + height});
  Close();
}

// Two records sharing one picture are equal without reading its pixels. Pictures held separately
// are compared by content, and a missing picture equals only another missing one.
bool ImageRecord::operator==(const ImageRecord& other) const {
  if (!(placement == other.placement)) return false;
  if (image == other.image) return true;
  return image != nullptr && other.image != nullptr && *image == *other.image;
}

}  // namespace standin
