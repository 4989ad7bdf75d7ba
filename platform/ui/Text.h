#pragma once
// A text label: DejaVu Sans at fontSize canvas units (scaled with the canvas),
// aligned in its rectangle, wrapped at word boundaries (words longer than a
// line break between characters), with rich-text tags (RichText.h) unless
// supportRichText is off. Lines that do not fit vertically still show unless
// truncateOverflow is set.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() = default;
    Text(const Text&) = default;

    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool italic = false;
    bool wrap = true;
    bool truncateOverflow = false;  // drop lines below the rectangle
    bool supportRichText = true;
    float lineSpacing = 1;

    // One laid-out piece of a line, in pixels relative to the rectangle's top-left.
    struct Segment {
        std::string text;
        TextStyle style;  // size in pixels
        float x = 0, y = 0, width = 0;
    };
    struct Layout {
        std::vector<Segment> segments;
        float width = 0, height = 0;  // of the text block, pixels
        int lines = 0;
    };
    // The layout for a rectangle of width × height pixels at `scale` pixels per unit.
    Layout LayOut(float width, float height, float scale) const;
    // Size the text needs in canvas units: unwrapped width; height when wrapped
    // at the current rectangle width.
    Vec2 PreferredSize() const;

    void Paint(Renderer& r, const UIElementState& st) override;

  private:
    // Where a layout's line breaks and dropped lines stay as they are: any
    // rectangle with minWidth <= width < maxWidth and minHeight <= height + 0.5 <
    // maxHeight breaks and truncates the text the same way (a moving rectangle's
    // size jitters in its last bits; that is no reason to lay the text out again).
    struct Fit {
        float minWidth, maxWidth, minHeight, maxHeight;
        bool positiveWidth, positiveHeight;
        bool Holds(float width, float height) const {
            const float h = height + 0.5f;
            return (width > 0) == positiveWidth && (height > 0) == positiveHeight &&
                   minWidth <= width && width < maxWidth && minHeight <= h && h < maxHeight;
        }
    };
    // The layout into out, its buffers reused. Runs of the base colour get
    // kBaseColor (the colour is applied when drawn, so a fading text keeps its
    // layout); fit, when given, receives where the breaks hold.
    void LayOutInto(Layout& out, float width, float height, float scale, bool wrapLines,
                    Fit* fit) const;
    // No markup makes a negative colour.
    static constexpr Color kBaseColor = {-1, -1, -1, -1};

    // What the cached layout was made from; the text apart, so a frame that draws
    // the same text compares it without copying it. The rectangle it was made
    // for is in cacheWidth_ and cacheHeight_, the sizes it holds for in cacheFit_.
    struct CacheKey {
        int fontSize;
        bool bold, italic, wrap, truncate, rich;
        float lineSpacing, scale;
        TextAnchor alignment;
        bool operator==(const CacheKey&) const = default;
    };
    mutable CacheKey cacheKey_{};
    mutable std::string cacheText_;
    mutable Layout cache_;
    mutable float cacheWidth_ = 0, cacheHeight_ = 0;
    mutable Fit cacheFit_{};
    mutable bool cacheValid_ = false;
};

}  // namespace platform
