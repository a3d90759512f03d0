// SPDX-License-Identifier: GPL-3.0-or-later
// The page's passes, worked out away from the page so that it never freezes. Jobs are taken in
// the order they come, one per task so that newer ones can arrive in between: a pass that a
// newer pass already waits behind is still worked out (it takes its share of the generator's
// sequence, so the trees that follow are the window's) but not rasterised, and a frame of the
// wind behind a newer frame or pass is dropped.
//
// The generator's state and the canvas's fill colour live here, as they live with the
// window's passes: each pass starts from where the one before it left them.
import { loadCore } from './core.js';
import { encodePng } from './png.js';
import { Recipe } from './recipe.js';
import { jpegWithRecipe, recipeKey } from './picture_recipe.js';

const core = loadCore();
const jobs = [];
let running = false;
let state = 0;
let fill = 0xffffffff;

self.onmessage = (event) => {
    jobs.push(event.data);
    if (!running) {
        running = true;
        setTimeout(next, 0);
    }
};

async function next() {
    const job = jobs.shift();
    try {
        const c = await core;
        handlers[job.type](c, job);
    } catch (e) {
        self.postMessage({ type: 'failed', id: job.id, message: String(e && e.message || e) });
    }
    if (jobs.length)
        setTimeout(next, 0);
    else
        running = false;
}

const hex = (argb) => '$' + (argb >>> 0).toString(16).toUpperCase().padStart(8, '0');
const waiting = (types) => jobs.some((j) => types.includes(j.type));

/// The picture drawn for the page: straight RGBA at `scale` device pixels per picture pixel.
function pixelsOf(c, which, scale, post) {
    const raster = c.raster ? c.raster(which, scale, null) : null;
    if (raster) {
        post.width = raster.width;
        post.height = raster.height;
        post.pixels = raster.pixels.buffer;
        return [post.pixels];
    }
    post.svg = c.svg(which, 1, null, '');
    return [];
}

const handlers = {
    seed(c, job) {
        state = job.state >>> 0;
    },

    // A pass of the page: from the generator's state now (or the steady state), unless `show`
    // asks for the very picture a recipe describes.
    pass(c, job) {
        const recipe = new Recipe(job.recipe);
        if (!job.show) {
            recipe.set('State', job.steady ?? state);
            recipe.set('Fill', hex(fill));
        }
        const text = recipe.text();
        const end = c.pass(text, 0);
        if (!end) throw new Error('not a sound recipe');
        state = end.state;
        fill = end.fill;
        const post = { type: 'passed', id: job.id, recipe: text };
        if (waiting(['pass'])) {
            post.overtaken = true;
            self.postMessage(post);
            return;
        }
        const transfer = pixelsOf(c, 0, job.scale, post);
        self.postMessage(post, transfer);
    },

    frame(c, job) {
        if (waiting(['pass', 'frame'])) {
            self.postMessage({ type: 'frame', id: job.id, dropped: true });
            return;
        }
        const raster = c.sway ? c.sway(job.strength, job.phase, job.scale) : null;
        if (!raster) {
            self.postMessage({ type: 'frame', id: job.id, dropped: true });
            return;
        }
        self.postMessage({ type: 'frame', id: job.id, width: raster.width, height: raster.height,
                           pixels: raster.pixels.buffer }, [raster.pixels.buffer]);
    },

    // A picture file of the recipe's tree: what sylvanor-render --recipe draws from it, with
    // the recipe (and what it is shown on) inside.
    picture(c, job) {
        finishPicture(c, job).then(
            (bytes) => self.postMessage({ type: 'picture', id: job.id, bytes }, [bytes.buffer]),
            (e) => self.postMessage({ type: 'failed', id: job.id, message: String(e.message || e) }));
    },
};

async function finishPicture(c, job) {
    // A background given replaces the one the recipe was shown on; none keeps it.
    const given = job.background === undefined ? null : job.background;
    const recipeBackground = new Recipe(job.recipe).get('Background');
    const background = given !== null ? given
                                      : recipeBackground !== undefined
                                            ? Number.parseInt(recipeBackground.slice(1), 16)
                                            : null;
    const text = c.withBackground(job.recipe, background);
    if (!c.pass(text, 1)) throw new Error('not a sound recipe');
    if (job.format === 'svg') return new TextEncoder().encode(c.svg(1, job.scale, background, text));
    const raster = c.raster ? c.raster(1, job.scale, background) : null;
    if (!raster) throw new Error('this page has no rasteriser');
    if (job.format === 'png')
        return encodePng(raster.width, raster.height, raster.pixels, { [recipeKey]: text });
    if (job.format === 'jpeg') {
        const canvas = new OffscreenCanvas(raster.width, raster.height);
        const context = canvas.getContext('2d');
        // JPEG keeps no transparency: the picture goes on white, as the desktop saves it.
        context.fillStyle = '#ffffff';
        context.fillRect(0, 0, raster.width, raster.height);
        const image = new ImageData(new Uint8ClampedArray(raster.pixels.buffer), raster.width,
                                    raster.height);
        const layer = new OffscreenCanvas(raster.width, raster.height);
        layer.getContext('2d').putImageData(image, 0, 0);
        context.drawImage(layer, 0, 0);
        const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.75 });
        if (blob.type !== 'image/jpeg') throw new Error('this browser writes no JPEG');
        return jpegWithRecipe(new Uint8Array(await blob.arrayBuffer()), text);
    }
    throw new Error(`no format "${job.format}"`);
}
