// SPDX-License-Identifier: GPL-3.0-or-later
// The core in WebAssembly, wrapped: texts in and out as JavaScript strings, buffers copied out
// of the core's memory. One instance per thread that loads it (the page and its worker).
import SylvanorCore from './sylvanor-core.js';

// options go to the module as emscripten takes them ({wasmBinary} where fetch cannot serve).
export async function loadCore(options = {}) {
    const m = await SylvanorCore(options);
    const encoder = new TextEncoder();

    // A text argument lives in the core's memory for the one call.
    function withText(text, use) {
        const bytes = encoder.encode(text);
        const at = m._malloc(bytes.length + 1);
        m.HEAPU8.set(bytes, at);
        m.HEAPU8[at + bytes.length] = 0;
        try {
            return use(at);
        } finally {
            m._free(at);
        }
    }
    const textOf = (at) => m.UTF8ToString(at, m._sylvanor_result_size());
    const bytesOf = (at) => m.HEAPU8.slice(at, at + m._sylvanor_result_size());

    return {
        defaults: () => textOf(m._sylvanor_defaults()),
        members: () => JSON.parse(textOf(m._sylvanor_members())),
        // {recipe} when the text is a sound recipe, {problem} otherwise.
        check(text) {
            const r = withText(text, (t) => textOf(m._sylvanor_check(t)));
            return r[0] === '=' ? { recipe: r.slice(1) } : { problem: r.slice(1) };
        },
        preset: (letter) => textOf(m._sylvanor_preset(letter.charCodeAt(0))),
        rateFromBar: (position) => textOf(m._sylvanor_rate_from_bar(position)),
        barOfRate: (rate) => withText(rate, (t) => m._sylvanor_bar_of_rate(t)),
        rateBox: (rate) => withText(rate, (t) => textOf(m._sylvanor_rate_box(t))),
        rateAsFloat: (rate) => withText(rate, (t) => textOf(m._sylvanor_rate_as_float(t))),
        // {name, value, low, high} of the first member the panel cannot show, or null.
        panelProblem(recipe) {
            const r = withText(recipe, (t) => textOf(m._sylvanor_panel_problem(t)));
            if (!r) return null;
            const [name, value, low, high] = r.split('\t');
            return { name, value, low, high };
        },
        cutLevel: (recipe) => withText(recipe, (t) => m._sylvanor_cut_level(t)),
        drawnLevelLimit: (nd) => m._sylvanor_drawn_level_limit(nd),
        levelLimit: () => m._sylvanor_level_limit(),
        // The recipe shown on a background (ARGB), or on the pass's white with null.
        withBackground: (recipe, argb) =>
            withText(recipe, (t) =>
                textOf(m._sylvanor_with_background(t, argb === null ? 0 : 1, (argb ?? 0) >>> 0))),

        // Works the pass out and keeps it as picture `which` (0 the shown, 1 one to hand over);
        // returns the generator's state and the canvas's fill after it, or null when the
        // recipe is not sound.
        pass(recipe, which = 0) {
            if (withText(recipe, (t) => m._sylvanor_pass(t, which)) !== 0) return null;
            return { state: m._sylvanor_end_state() >>> 0, fill: m._sylvanor_end_fill() >>> 0 };
        },
        // Kept picture `which` as straight RGBA pixels {width, height, pixels}, or null when it is
        // empty or too large; background null: the pass's own white.
        raster(which, scale, background) {
            const at = m._sylvanor_raster(which, scale, background === null ? 0 : 1,
                                          (background ?? 0) >>> 0);
            return at ? { width: m._sylvanor_raster_width(), height: m._sylvanor_raster_height(),
                          pixels: bytesOf(at) } : null;
        },
        // The shown picture swaying: the frame at `phase` of a wind of `strength`.
        sway(strength, phase, scale) {
            const at = m._sylvanor_sway(strength, phase, scale);
            return at ? { width: m._sylvanor_raster_width(), height: m._sylvanor_raster_height(),
                          pixels: bytesOf(at) } : null;
        },
        // Kept picture `which` as SVG text; background null: the pass's own white.
        svg: (which, scale, background, recipeText) =>
            withText(recipeText, (t) =>
                textOf(m._sylvanor_svg(which, scale, background === null ? 0 : 1,
                                       (background ?? 0) >>> 0, t))),
    };
}
