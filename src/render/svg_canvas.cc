// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/svg_canvas.h"

#include <cmath>
#include <cstdio>

namespace {

std::string DoubleText(double value) { return ShortestDoubleText(value); }

std::string Rgb(uint32_t argb) {
    char text[8];
    // Seven characters and the terminator fill the buffer exactly; the alpha byte is masked off
    // here and written separately as an opacity attribute.
    std::snprintf(text, sizeof text, "#%06X", argb & 0xFFFFFFu);
    return text;
}

/// The opacity of an ARGB colour drawn with an extra opacity factor.
std::string Opacity(uint32_t argb, float opacity) {
    // Alpha 0x80 (128) at opacity 0.5 gives 128 / 255 × 0.5 ≈ 0.251; alpha 0xFF at opacity 1 gives
    // exactly 1.
    return DoubleText((argb >> 24) / 255.0 * opacity);
}

std::string PointText(PointF p) { return ShortestFloatText(p.X) + " " + ShortestFloatText(p.Y); }

std::string Paint(const char* kind, uint32_t argb, float opacity) {
    // Writes both the colour and its opacity for `kind`, either "fill" or "stroke", with a leading
    // space so it can follow other attributes directly.
    return std::string(" ") + kind + "=\"" + Rgb(argb) + "\" " + kind + "-opacity=\"" +
           Opacity(argb, opacity) + "\"";
}

std::string StrokeAttributes(const Stroke& stroke, float opacity) {
    // Strokes are never filled, and any cap other than Round is written as butt.
    return " fill=\"none\"" + Paint("stroke", stroke.color, opacity) + " stroke-width=\"" +
           ShortestFloatText(stroke.thickness) + "\" stroke-linecap=\"" +
           (stroke.cap == StrokeCap::Round ? "round" : "butt") + "\"";
}

/// The circle (or ellipse) inscribed in rect. A rectangle given corner to corner the other way
/// round (a negative leaf size) is the same rectangle, so the radii are never negative.
std::string Ellipse(const RectF& rect) {
    // Sums in double so two large floats are not rounded before halving. A rectangle with Left 10
    // and Right 4 gives cx 7 and rx 3.
    const float cx = static_cast<float>((static_cast<double>(rect.Left) + rect.Right) / 2);
    const float cy = static_cast<float>((static_cast<double>(rect.Top) + rect.Bottom) / 2);
    const float rx = static_cast<float>(std::fabs(static_cast<double>(rect.Right) - rect.Left) / 2);
    const float ry = static_cast<float>(std::fabs(static_cast<double>(rect.Bottom) - rect.Top) / 2);
    const std::string centre =
        "cx=\"" + ShortestFloatText(cx) + "\" cy=\"" + ShortestFloatText(cy) + "\"";
    // A circle is written only when the two radii are exactly equal as floats; otherwise an
    // ellipse.
    if (rx == ry) return "<circle " + centre + " r=\"" + ShortestFloatText(rx) + "\"";
    return "<ellipse " + centre + " rx=\"" + ShortestFloatText(rx) + "\" ry=\"" +
           ShortestFloatText(ry) + "\"";
}

/// Text as XML character data.
std::string XmlText(const std::string& text) {
    // Only &, < and > are replaced, which is all that character data needs. The result is placed
    // inside an element, never inside a quoted attribute.
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

void SvgCanvas::SetSize(int w, int h) {
    // Negative sizes become 0, and a new size discards everything drawn so far.
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    body.clear();
}

void SvgCanvas::Clear(uint32_t argb) {
    // Clearing drops the previous body and starts again with a single full-size rectangle.
    body.clear();
    body += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"" +
            std::to_string(height) + "\"" + Paint("fill", argb, 1) + "/>\n";
}

void SvgCanvas::DrawPath(const Path& path, float opacity) {
    std::string d;
    for (const Path::Element& e : path.elements) {
        // Path commands are separated by single spaces; a CurveTo writes its three points, the
        // other kinds one point.
        if (!d.empty()) d += ' ';
        switch (e.kind) {
            case Path::Kind::MoveTo:
                d += "M" + PointText(e.points[0]);
                break;
            case Path::Kind::LineTo:
                d += "L" + PointText(e.points[0]);
                break;
            case Path::Kind::CurveTo:
                d += "C" + PointText(e.points[0]) + " " + PointText(e.points[1]) + " " +
                     PointText(e.points[2]);
                break;
        }
    }
    // Draws with the canvas's current stroke colour, width and cap.
    body += "<path d=\"" + d + "\"" + StrokeAttributes(stroke, opacity) + "/>\n";
}

void SvgCanvas::FillEllipse(const RectF& rect, float opacity) {
    body += Ellipse(rect) + Paint("fill", fillColor, opacity) + "/>\n";
}

void SvgCanvas::DrawEllipse(const RectF& rect, float opacity) {
    body += Ellipse(rect) + StrokeAttributes(stroke, opacity) + "/>\n";
}

std::string SvgCanvas::Document(double scale, const std::string& metadata) const {
    const std::string w = std::to_string(width), h = std::to_string(height);
    const auto scaled = [scale](int side) {
        // Width 101 at scale 1.5 is 151.5, which rounds up to 152.
        return std::to_string(static_cast<long long>(std::ceil(side * scale)));
    };
    // At scale 1 the shown size is the viewBox text itself.
    const std::string shownW = scale == 1 ? w : scaled(width);
    const std::string shownH = scale == 1 ? h : scaled(height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           shownW + "\" height=\"" + shownH + "\" viewBox=\"0 0 " + w + " " + h + "\">" +
           // On the line of the opening tag, so that a document with its metadata taken out
           // is the document without any, byte for byte.
           (metadata.empty() ? std::string() : "<metadata>" + XmlText(metadata) + "</metadata>") +
           "\n" + body + "</svg>\n";
}
