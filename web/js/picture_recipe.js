// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe inside a picture's bytes, found where each format keeps it (as the desktop writes
// them: a PNG text chunk and a JPEG comment under the key Sylvanor-Recipe, an SVG <metadata>
// element, a GIF comment extension, the gap between a BMP's headers and its pixels, a TIFF's
// image description, a PDF's XMP metadata), and a recipe put into a JPEG. Only the recipe is
// read, never a pixel.
import { isPng, pngText } from './png.js';

export const recipeKey = 'Sylvanor-Recipe';
const heading = 'Sylvanor-Recipe';
/// The longest recipe text read: longer ones are refused before they are read whole.
export const largestRecipe = 1 << 20;

const latin1 = new TextDecoder('latin1');
const utf8 = new TextDecoder('utf-8');
const startsWith = (bytes, text) => [...text].every((c, i) => bytes[i] === c.charCodeAt(0));

function jpegRecipe(bytes) {
    // Segments up to the start of the picture's data; a comment "key: text" under our key.
    for (let at = 2; at + 4 <= bytes.length;) {
        if (bytes[at] !== 0xff) return null;
        const marker = bytes[at + 1];
        if (marker === 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker === 0x01) {
            at += 2;
            continue;
        }
        if (marker === 0xda || marker === 0xd9) return null;
        const length = (bytes[at + 2] << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.length) return null;
        if (marker === 0xfe) {
            const text = utf8.decode(bytes.subarray(at + 4, at + 2 + length));
            if (text.startsWith(recipeKey + ': ')) return text.slice(recipeKey.length + 2);
        }
        at += 2 + length;
    }
    return null;
}

function gifRecipe(bytes) {
    if (bytes.length < 13) return null;
    let at = 13;
    if (bytes[10] & 0x80) at += 3 << ((bytes[10] & 7) + 1);
    const blocks = () => {
        const parts = [];
        while (at < bytes.length && bytes[at] !== 0) {
            const n = bytes[at];
            if (at + 1 + n > bytes.length) throw new RangeError('cut short');
            parts.push(bytes.subarray(at + 1, at + 1 + n));
            at += 1 + n;
        }
        if (at >= bytes.length) throw new RangeError('cut short');
        ++at;
        return parts;
    };
    while (at < bytes.length && at <= largestRecipe * 2) {
        const introducer = bytes[at++];
        if (introducer === 0x3b) break;
        if (introducer === 0x21) {
            const label = bytes[at++];
            const parts = blocks();
            if (label === 0xfe) {
                const text = utf8.decode(new Uint8Array(parts.flatMap((p) => [...p])));
                if (text.includes(heading)) return text;
            }
        } else if (introducer === 0x2c) {
            if (at + 9 > bytes.length) return null;
            const flags = bytes[at + 8];
            at += 9;
            if (flags & 0x80) at += 3 << ((flags & 7) + 1);
            ++at;  // the code size
            blocks();
        } else {
            return null;
        }
    }
    return null;
}

function bmpRecipe(bytes) {
    if (bytes.length < 18) return null;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const infoSize = view.getUint32(14, true);
    const pixels = view.getUint32(10, true);
    const headersEnd = 14 + infoSize;
    if (infoSize < 40 || headersEnd > pixels || pixels > bytes.length) return null;
    if (view.getUint16(28, true) <= 8 || view.getUint32(46, true) !== 0) return null;
    const gap = bytes.subarray(headersEnd, pixels);
    const end = gap.indexOf(0);
    const text = utf8.decode(end < 0 ? gap : gap.subarray(0, end));
    return text.length ? text : null;
}

function tiffRecipe(bytes) {
    if (bytes.length < 8) return null;
    const little = bytes[0] === 0x49;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const directory = view.getUint32(4, little);
    if (directory + 2 > bytes.length) return null;
    const entries = view.getUint16(directory, little);
    for (let i = 0; i < entries; ++i) {
        const entry = directory + 2 + i * 12;
        if (entry + 12 > bytes.length) return null;
        if (view.getUint16(entry, little) !== 270) continue;
        const count = view.getUint32(entry + 4, little);
        const at = count <= 4 ? entry + 8 : view.getUint32(entry + 8, little);
        if (count > largestRecipe + 1 || at + count > bytes.length) return null;
        const text = bytes.subarray(at, at + count);
        const end = text.indexOf(0);
        return utf8.decode(end < 0 ? text : text.subarray(0, end));
    }
    return null;
}

function xmlRecipe(text, element) {
    const document = new DOMParser().parseFromString(text, 'application/xml');
    for (const e of document.getElementsByTagNameNS('*', element))
        if (e.textContent.includes(heading)) return e.textContent;
    return null;
}

function svgRecipe(bytes) {
    return xmlRecipe(utf8.decode(bytes), 'metadata');
}

function pdfRecipe(bytes) {
    // The XMP packet is stored uncompressed so that any reader can find it.
    const text = latin1.decode(bytes);
    const start = text.indexOf('<x:xmpmeta');
    const end = text.indexOf('</x:xmpmeta>', start);
    if (start < 0 || end < 0) return null;
    const packet = utf8.decode(bytes.subarray(start, end + '</x:xmpmeta>'.length));
    return xmlRecipe(packet, 'Recipe');
}

/// The kinds of picture, each with how its bytes begin and where its recipe is.
const formats = [
    { name: 'png', recognises: isPng, read: (b) => pngText(b, recipeKey, largestRecipe) },
    { name: 'jpeg', recognises: (b) => b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff, read: jpegRecipe },
    { name: 'gif', recognises: (b) => startsWith(b, 'GIF87a') || startsWith(b, 'GIF89a'), read: gifRecipe },
    { name: 'bmp', recognises: (b) => startsWith(b, 'BM'), read: bmpRecipe },
    { name: 'tiff', recognises: (b) => startsWith(b, 'II*\0') || startsWith(b, 'MM\0*'), read: tiffRecipe },
    { name: 'pdf', recognises: (b) => startsWith(b, '%PDF-'), read: pdfRecipe },
    {
        name: 'svg',
        recognises: (b) => /^\s*<(\?xml|svg)/.test(latin1.decode(b.subarray(0, 256))),
        read: svgRecipe,
    },
];

/// The recipe text the picture keeps: {text}, or {problem} in English words ("no recipe" ...).
export async function recipeInPicture(bytes) {
    const format = formats.find((f) => f.recognises(bytes));
    if (!format) return { problem: 'it is no picture of a kind Sylvanor writes' };
    let text;
    try {
        text = await format.read(bytes);
    } catch (e) {
        return { problem: e instanceof RangeError && e.message === 'too long'
                              ? `its recipe text is longer than ${largestRecipe} bytes`
                              : 'its recipe is damaged or cut short' };
    }
    if (text === null || !text.includes(heading))
        return { problem: `the ${format.name.toUpperCase()} picture holds no recipe` };
    if (text.length > largestRecipe)
        return { problem: `its recipe text is longer than ${largestRecipe} bytes` };
    return { text };
}

/// The JPEG with the recipe in a comment right after its first segment, as the desktop's
/// JPEG writer keeps a text: "Sylvanor-Recipe: " and the recipe.
export function jpegWithRecipe(jpeg, recipe) {
    const comment = new TextEncoder().encode(recipeKey + ': ' + recipe);
    const segment = new Uint8Array(4 + comment.length);
    segment[0] = 0xff;
    segment[1] = 0xfe;
    segment[2] = (comment.length + 2) >> 8;
    segment[3] = (comment.length + 2) & 0xff;
    segment.set(comment, 4);
    // After the start marker and the JFIF segment that must come first.
    let at = 2;
    if (jpeg[2] === 0xff && jpeg[3] === 0xe0) at = 4 + ((jpeg[4] << 8) | jpeg[5]);
    const out = new Uint8Array(jpeg.length + segment.length);
    out.set(jpeg.subarray(0, at));
    out.set(segment, at);
    out.set(jpeg.subarray(at), at + segment.length);
    return out;
}
