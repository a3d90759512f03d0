// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures in and out: a tree's picture file made by the worker (PNG, SVG, JPEG at a scale, on
// a background, its recipe inside), and the recipe read back from any picture the desktop or
// the page wrote. Also what window.Sylvanor.picture takes as a background.
import { recipeInPicture } from './picture_recipe.js';

/// The largest side of a picture, and the most pixels one may hold (8192 x 8192), as the
/// renderer holds them.
const largestSide = 16384;
const mostPixels = 8192 * 8192;

/// A background as the embedding interface takes it: undefined (the recipe's own), "none" or
/// "transparent", "#RRGGBB", "#AARRGGBB", "$AARRGGBB", or an ARGB number. Returns the ARGB
/// number, null for the recipe's own, or throws naming what is wrong.
export function backgroundOf(value) {
    if (value === undefined || value === null) return null;
    if (typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 0xffffffff)
        return value >>> 0;
    if (typeof value === 'string') {
        if (value === 'none' || value === 'transparent') return 0;
        let m = /^#([0-9a-fA-F]{6})$/.exec(value);
        if (m) return (0xff000000 | Number.parseInt(m[1], 16)) >>> 0;
        m = /^[#$]([0-9a-fA-F]{8})$/.exec(value);
        if (m) return Number.parseInt(m[1], 16) >>> 0;
    }
    throw new TypeError(`background: "${value}" is not a colour such as #RRGGBB, $AARRGGBB or "none"`);
}

export class Pictures {
    constructor({ core, worker }) {
        Object.assign(this, { core, worker });
        this.nextId = 1;
        this.waiting = new Map();
        worker.addEventListener('message', ({ data }) => {
            const waiter = this.waiting.get(data.id);
            if (!waiter || !(data.type === 'picture' || data.type === 'failed')) return;
            this.waiting.delete(data.id);
            if (data.type === 'picture') waiter.resolve(data.bytes);
            else waiter.reject(new Error(data.message));
        });
    }

    /// The recipe text an input holds: the text itself, or what the picture's bytes keep.
    /// Throws with the reason, in English, when there is none or it is not sound.
    async recipeOf(input) {
        let text = input;
        if (input instanceof ArrayBuffer) input = new Uint8Array(input);
        if (input instanceof Uint8Array) {
            const found = await recipeInPicture(input);
            if (found.problem) throw new Error(found.problem);
            text = found.text;
        }
        if (typeof text !== 'string') throw new TypeError('input is neither a recipe text nor a picture\'s bytes');
        const checked = this.core.check(text);
        if (checked.problem) throw new Error(`the recipe: ${checked.problem}`);
        return checked.recipe;
    }

    /// The bytes of the picture file of a recipe: format "png", "svg" or "jpeg", scale above 0,
    /// background as backgroundOf takes it.
    async make(recipeText, { format = 'png', scale = 1, background } = {}) {
        if (!['png', 'svg', 'jpeg'].includes(format))
            throw new TypeError(`format: "${format}" is not png, svg or jpeg`);
        if (!(typeof scale === 'number' && scale > 0 && Number.isFinite(scale)))
            throw new TypeError(`scale: ${scale} is not a number above 0`);
        const argb = backgroundOf(background);
        if (format !== 'svg') {
            const window = /\nWindow=(\d+)x(\d+)\n/.exec(recipeText);
            const w = Math.ceil((Number(window[1]) - 4) * scale);
            const h = Math.ceil((Number(window[2]) - 198) * scale);
            if (w > largestSide || h > largestSide || w * h > mostPixels)
                throw new RangeError(`a picture of ${w} x ${h} pixels is larger than ${largestSide} on a side or 8192 x 8192 in all`);
        }
        const id = `picture-${this.nextId++}`;
        return new Promise((resolve, reject) => {
            this.waiting.set(id, { resolve, reject });
            this.worker.postMessage({ type: 'picture', id, recipe: recipeText, format, scale,
                                      background: argb });
        });
    }
}

const mimeTypes = { png: 'image/png', svg: 'image/svg+xml', jpeg: 'image/jpeg' };
const extensions = { png: 'png', svg: 'svg', jpeg: 'jpg' };

/// Hands the bytes to the browser as a file to keep.
export function download(bytes, format) {
    const url = URL.createObjectURL(new Blob([bytes], { type: mimeTypes[format] }));
    const a = document.createElement('a');
    a.href = url;
    a.download = `MyTree01.${extensions[format]}`;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}
