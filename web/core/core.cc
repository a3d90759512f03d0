// SPDX-License-Identifier: GPL-3.0-or-later
// The page's door into the core: plain C functions over UTF-8 texts and byte buffers, called
// from JavaScript (web/js/core.js). The page keeps a tree as its recipe text and asks the core
// whatever needs the engine's own arithmetic: reading and checking a recipe, a rate from a
// track bar's position, a pass, its pixels, its SVG.
//
// A text or buffer returned stays valid until the next call; the caller copies it at once.
// Every function runs on the thread that calls it, start to end; the page calls the drawing
// ones from its worker only.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/pass_picture.h"
#include "render/rasterise.h"
#include "render/svg_canvas.h"
#include "render/sway_frame.h"
#include "tree/extended.h"
#include "tree/member_table.h"
#include "tree/pass_recipe.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/recipe_text.h"
#include "tree/tree_drawing.h"
#include "straight_rgba.h"

namespace {

std::string text;               ///< what the last call returned as text
std::vector<uint8_t> pixels;    ///< what the last raster call returned
size_t resultSize = 0;          ///< the length of the last text or buffer returned

const char* Returned(std::string value) {
    text = std::move(value);
    resultSize = text.size();
    return text.c_str();
}

/// The recipe of a text already checked by the page; the defaults where it is not sound.
PassRecipe Recipe(const char* recipeText) {
    PassRecipe recipe;
    ReadRecipe(recipeText, recipe);
    return recipe;
}

/// The value of one key of a recipe text ("GR" of "...\nGR=0.87\n...").
std::string ValueOf(const std::string& recipeText, std::string_view key) {
    const std::string start = "\n" + std::string(key) + "=";
    const size_t at = recipeText.find(start);
    if (at == std::string::npos) return {};
    const size_t from = at + start.size();
    return recipeText.substr(from, recipeText.find('\n', from) - from);
}

std::string RateText(Extended rate) {
    PassRecipe recipe;
    recipe.params.GR = rate;
    return ValueOf(RecipeText(recipe), "GR");
}

/// A rate read as a recipe reads GR: every digit of its extended precision.
Extended RateOf(const char* rateText) {
    PassRecipe parsed;
    std::string whole = RecipeText(parsed);
    const std::string old = "\nGR=" + ValueOf(whole, "GR") + "\n";
    whole.replace(whole.find(old), old.size(), "\nGR=" + std::string(rateText) + "\n");
    ReadRecipe(whole, parsed);
    return parsed.params.GR;
}

const char* ControlName(MemberInfo::Control control) {
    switch (control) {
        case MemberInfo::Control::TrackBar:
            return "trackBar";
        case MemberInfo::Control::Growth:
            return "growth";
        case MemberInfo::Control::Choice:
            return "choice";
        case MemberInfo::Control::CheckBox:
            return "checkBox";
        case MemberInfo::Control::None:
            return "none";
    }
    return "";
}

/// The pictures of the last passes: 0 the one the page shows (and the wind moves), 1 the one a
/// picture to save or hand over was made from.
PassPicture kept[2];
PassPicture moved;  ///< the last frame of the wind, its memory reused
PictureRecorder recorder;
uint32_t endState = 0;
uint32_t endFill = 0xFFFFFFFF;

PassPicture& Kept(int which) { return kept[which == 1 ? 1 : 0]; }

std::vector<uint32_t> premultiplied;  ///< the rasteriser's pixels, reused from call to call
DeviceSize rasterSize;
DrawnRows shownRows;  ///< what the wind's frames leave in `premultiplied` (see DrawnRows)

/// Rasterises the picture into `premultiplied` and returns its straight RGBA bytes, or null when
/// the picture is empty or too large.
const uint8_t* Rasterised(const PassPicture& picture, const RasterOptions& given) {
    rasterSize = RasterDeviceSize(picture, given.scale);
    if (rasterSize.empty()) return nullptr;
    const size_t count = static_cast<size_t>(rasterSize.width) * rasterSize.height;
    if (premultiplied.size() != count) {
        premultiplied.assign(count, 0);
        shownRows = DrawnRows{};
    }
    const PixelBuffer target{reinterpret_cast<uint8_t*>(premultiplied.data()), rasterSize,
                             static_cast<ptrdiff_t>(rasterSize.width) * 4};
    RasterOptions options = given;
    options.bands = 1;  // one thread: the bands would only be drawn one after another
    if (!RasteriseInto(picture, options, target)) return nullptr;
    pixels.resize(count * 4);
    StraightRgba(premultiplied.data(), count, pixels.data());
    resultSize = pixels.size();
    return pixels.data();
}

}  // namespace

extern "C" {

/// The recipe of the start-up defaults: the fifteen parameters, the appearance settings, an
/// 800 x 600 window, generator state 0.
const char* sylvanor_defaults() { return Returned(RecipeText(PassRecipe{})); }

/// Every member as a JSON array: name, kind, control, range and scale, settings key, whether
/// a recipe carries it. The panel is made from it as the window's is from the same table.
const char* sylvanor_members() {
    std::string json = "[";
    for (const MemberInfo& m : MemberTable()) {
        if (json.size() > 1) json += ",";
        json += std::string("{\"name\":\"") + m.name + "\",\"kind\":\"" + KindName(m.kind) +
                "\",\"control\":\"" + ControlName(m.control) + "\",\"low\":" +
                std::to_string(m.low) + ",\"high\":" + std::to_string(m.high) +
                ",\"scale\":" + std::to_string(m.scale) + ",\"key\":\"" +
                (m.settingsKey ? m.settingsKey : "") + "\",\"inRecipe\":" +
                (m.inRecipe ? "true" : "false") + ",\"tree\":" +
                (m.isTreeParameter() ? "true" : "false") + "}";
    }
    return Returned(json + "]");
}

/// Reads a recipe text: "=" and the recipe as the core writes it, or "!" and what is wrong.
const char* sylvanor_check(const char* recipeText) {
    PassRecipe recipe;
    const std::optional<RecipeProblem> problem = ReadRecipe(recipeText, recipe);
    return Returned(problem ? "!" + RecipeProblemInEnglish(*problem) : "=" + RecipeText(recipe));
}

/// The recipe of preset 'A' to 'D' (its fifteen parameters; the rest are the defaults).
const char* sylvanor_preset(int letter) {
    PassRecipe recipe;
    recipe.params = Preset(static_cast<char>(letter));
    return Returned(RecipeText(recipe));
}

/// The rate a position of the rate's track bar gives: position / 1000, unrounded.
const char* sylvanor_rate_from_bar(int position) {
    TreeParameters params;
    SetFromBarPosition(*FindMember("GR"), position, params);
    return Returned(RateText(params.GR));
}

/// The position of the rate's track bar that shows a rate: Round(GR x 1000).
int sylvanor_bar_of_rate(const char* rateText) {
    return static_cast<int>(Round(RateOf(rateText) * 1000));
}

/// The rate as its value box shows it: GR x 100 as "%3.1f".
const char* sylvanor_rate_box(const char* rateText) {
    char box[64];
    std::snprintf(box, sizeof box, "%3.1f", static_cast<double>(RateOf(rateText) * 100));
    return Returned(box);
}

/// The rate as a saved tree keeps it: the nearest 32-bit float, widened again.
const char* sylvanor_rate_as_float(const char* rateText) {
    return Returned(RateText(Extended(static_cast<float>(RateOf(rateText)))));
}

/// The first member of the recipe whose value the panel cannot show, as
/// "name<TAB>value<TAB>low<TAB>high" in the panel's units; empty when the panel shows them all.
const char* sylvanor_panel_problem(const char* recipeText) {
    const PassRecipe recipe = Recipe(recipeText);
    const std::string whole = RecipeText(recipe);
    for (const MemberInfo& m : MemberTable()) {
        if (!m.isTreeParameter() || WithinPanelRange(m, recipe.params)) continue;
        const bool bar = m.control == MemberInfo::Control::TrackBar;
        const auto inUnits = [&](int32_t v) {
            if (m.scale == 1) return std::to_string(v);
            char number[32];
            std::snprintf(number, sizeof number, "%g", static_cast<double>(v) / m.scale);
            return std::string(number);
        };
        return Returned(std::string(m.name) + "\t" + ValueOf(whole, m.name) + "\t" +
                        (bar ? inUnits(m.low) : std::to_string(m.low)) + "\t" +
                        (bar ? inUnits(m.high) : std::to_string(m.high)));
    }
    return Returned({});
}

/// The last level a pass draws of a tree cut short, or -1 for a tree drawn whole.
int sylvanor_cut_level(const char* recipeText) {
    return CutLevel(Recipe(recipeText).params).value_or(-1);
}

/// The level limit of growing: the appearance settings' default, which no recipe carries.
int sylvanor_level_limit() { return ApplicationSettings{}.MaxNB; }

/// The most levels one pass draws with division ND.
int sylvanor_drawn_level_limit(int ND) { return DrawnLevelLimit(ND); }

/// The recipe with what its picture is shown on: a colour (ARGB), or, with `has` 0, the white
/// the pass clears to (no Background key).
const char* sylvanor_with_background(const char* recipeText, int has, uint32_t argb) {
    PassRecipe recipe = Recipe(recipeText);
    recipe.background = has ? std::optional<uint32_t>(argb) : std::nullopt;
    return Returned(RecipeText(recipe));
}

/// Works the recipe's pass out and keeps its picture as picture `which` (0 or 1) for
/// sylvanor_raster, sylvanor_sway and sylvanor_svg. Returns 0, or 1 when the recipe is not sound.
int sylvanor_pass(const char* recipeText, int which) {
    PassRecipe recipe;
    if (ReadRecipe(recipeText, recipe)) return 1;
    DrawPass(recipe, recorder);
    endState = RandomState();
    endFill = recorder.fillColor;
    recorder.SwapPicture(Kept(which));
    return 0;
}

/// The generator's state where the last pass left it: where the next pass of a window starts.
uint32_t sylvanor_end_state() { return endState; }

/// The canvas's fill colour after the last pass, which the next pass of a window starts with.
uint32_t sylvanor_end_fill() { return endFill; }

/// Kept picture `which` as an SVG document at a scale, on a background (`has` 0: the one it was
/// drawn on; a colour of alpha 0: none at all), with a recipe text inside (may be empty).
const char* sylvanor_svg(int which, double scale, int has, uint32_t argb,
                         const char* recipeText) {
    PassPicture shown = Kept(which);
    if (has) {
        shown.cleared = argb != 0;
        shown.background = argb;
    }
    SvgCanvas canvas;
    Replay(shown, canvas);
    return Returned(canvas.Document(scale, recipeText));
}

/// Kept picture `which` rasterised at a scale (device pixels per picture pixel) on a background
/// (`has` 0: the one it was drawn on; a colour of alpha 0: transparent), as straight RGBA bytes,
/// sylvanor_raster_width() x sylvanor_raster_height() pixels; null when it is empty or too large.
const uint8_t* sylvanor_raster(int which, double scale, int has, uint32_t argb) {
    RasterOptions options;
    options.scale = scale;
    if (has) options.background = argb;
    shownRows = DrawnRows{};
    return Rasterised(Kept(which), options);
}

/// The frame at `phase` of the shown picture swaying in a wind of `strength`, rasterised at a
/// scale as sylvanor_raster does; each frame clears only the rows the frame before it drew.
const uint8_t* sylvanor_sway(double strength, double phase, double scale) {
    SwayFrame(Kept(0), strength, phase, moved);
    RasterOptions options;
    options.scale = scale;
    options.moving = true;
    options.drawnRows = &shownRows;
    return Rasterised(moved, options);
}

int sylvanor_raster_width() { return rasterSize.width; }
int sylvanor_raster_height() { return rasterSize.height; }

/// The length of the last text or buffer returned, in bytes.
uint32_t sylvanor_result_size() { return static_cast<uint32_t>(resultSize); }

}  // extern "C"
