// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files as the page writes and reads them: 8-bit RGB or RGBA pixels, and the tree's recipe
// in a zTXt chunk as the desktop keeps it. The browser's CompressionStream gives the zlib
// streams PNG holds; the pixels are what the core drew, the compression is the browser's.

const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        table[n] = c >>> 0;
    }
    return table;
})();

export function crc32(bytes, crc = 0xffffffff) {
    for (let i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return crc;
}

async function through(stream, bytes) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
}

export const deflate = (bytes) => through(new CompressionStream('deflate'), bytes);

/// Inflates a zlib stream, refusing (RangeError) as soon as it gives more than `largest` bytes:
/// a few hundred bytes can claim gigabytes.
export async function inflate(bytes, largest) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'))
                       .getReader();
    const parts = [];
    let size = 0;
    for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > largest) {
            reader.cancel();
            throw new RangeError('too long');
        }
        parts.push(value);
    }
    return new Uint8Array(await new Blob(parts).arrayBuffer());
}

function chunk(type, data) {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    view.setUint32(8 + data.length, (crc32(out.subarray(4, 8 + data.length)) ^ 0xffffffff) >>> 0);
    return out;
}

const latin1 = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xff);

/// A PNG of width x height pixels given as straight RGBA, stored as RGB when every pixel is
/// opaque (as the desktop stores its pictures), with `texts` ({key: text}) in zTXt chunks.
export async function encodePng(width, height, rgba, texts = {}) {
    let opaque = true;
    for (let i = 3; i < rgba.length; i += 4) {
        if (rgba[i] !== 255) {
            opaque = false;
            break;
        }
    }
    const channels = opaque ? 3 : 4;
    const stride = width * channels;
    // Each row filtered by "Up": trees are mostly background, which this leaves as zeros.
    const raw = new Uint8Array((stride + 1) * height);
    let previous = new Uint8Array(stride);
    const row = new Uint8Array(stride);
    for (let y = 0; y < height; ++y) {
        const from = y * width * 4;
        if (opaque) {
            for (let x = 0; x < width; ++x) {
                row[x * 3] = rgba[from + x * 4];
                row[x * 3 + 1] = rgba[from + x * 4 + 1];
                row[x * 3 + 2] = rgba[from + x * 4 + 2];
            }
        } else {
            row.set(rgba.subarray(from, from + stride));
        }
        const at = y * (stride + 1);
        raw[at] = 2;
        for (let i = 0; i < stride; ++i) raw[at + 1 + i] = (row[i] - previous[i]) & 0xff;
        previous.set(row);
    }
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header[8] = 8;
    header[9] = opaque ? 2 : 6;
    const parts = [Uint8Array.from(signature), chunk('IHDR', header)];
    for (const [key, text] of Object.entries(texts)) {
        const compressed = await deflate(latin1(text));
        const data = new Uint8Array(key.length + 2 + compressed.length);
        data.set(latin1(key));
        data.set(compressed, key.length + 2);  // a zero after the key, then method 0
        parts.push(chunk('zTXt', data));
    }
    parts.push(chunk('IDAT', await deflate(raw)), chunk('IEND', new Uint8Array()));
    return new Uint8Array(await new Blob(parts).arrayBuffer());
}

export function isPng(bytes) {
    return bytes.length >= 8 && signature.every((b, i) => bytes[i] === b);
}

/// The text of the first tEXt, zTXt or iTXt chunk under `key`, or null when there is none.
/// Chunks whose CRC does not match are passed over, as PNG readers pass over a damaged
/// ancillary chunk; a walk that runs past the end stops there. Throws on a text that cannot be
/// inflated or is longer than `largest` bytes.
export async function pngText(bytes, key, largest) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const decoder = new TextDecoder('latin1');
    const utf8 = new TextDecoder('utf-8', { fatal: true });
    for (let at = 8; at + 12 <= bytes.length;) {
        const length = view.getUint32(at);
        const end = at + 12 + length;
        if (end > bytes.length || length > 0x7fffffff) break;
        const type = decoder.decode(bytes.subarray(at + 4, at + 8));
        const data = bytes.subarray(at + 8, at + 8 + length);
        const sound = ((crc32(bytes.subarray(at + 4, at + 8 + length)) ^ 0xffffffff) >>> 0) ===
                      view.getUint32(at + 8 + length);
        at = end;
        if (type === 'IEND') break;
        if (!sound || !['tEXt', 'zTXt', 'iTXt'].includes(type)) continue;
        const zero = data.indexOf(0);
        if (zero < 0 || decoder.decode(data.subarray(0, zero)) !== key) continue;
        let rest = data.subarray(zero + 1);
        let compressed = type === 'zTXt';
        let textDecoder = decoder;
        if (type === 'iTXt') {
            compressed = rest[0] === 1;
            rest = rest.subarray(2);
            for (let skip = 0; skip < 2; ++skip) rest = rest.subarray(rest.indexOf(0) + 1);
            textDecoder = utf8;
        } else if (compressed) {
            rest = rest.subarray(1);
        }
        if (!compressed && rest.length > largest) throw new RangeError('too long');
        const text = compressed ? await inflate(rest, largest) : rest;
        return textDecoder.decode(text);
    }
    return null;
}
