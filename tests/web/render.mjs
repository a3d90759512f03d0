// SPDX-License-Identifier: GPL-3.0-or-later
// sylvanor-render of the desktop's build, for the page's tests to compare with.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { repo } from './harness.mjs';

export const renderer = process.env.SYLVANOR_RENDER || path.join(repo, 'build/src/sylvanor-render');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'sylvanor-render-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
let count = 0;

/// The bytes sylvanor-render writes for these arguments, to a file of extension `ext` (or, with
/// `input`, reading --recipe from those bytes).
export function render(args, ext, input = null) {
    const out = path.join(folder, `out-${++count}.${ext}`);
    const extra = [];
    if (input) {
        const from = path.join(folder, `in-${count}.${input.ext}`);
        fs.writeFileSync(from, input.bytes);
        extra.push('--recipe', from);
    }
    execFileSync(renderer, [...extra, ...args, '-o', out], {
        env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: folder, XDG_CONFIG_HOME: folder },
        stdio: ['ignore', 'ignore', 'pipe'],
    });
    return new Uint8Array(fs.readFileSync(out));
}

/// A PNG's pixels as straight RGBA, whatever colour type it is stored in.
export function pixels(png) {
    const decoded = PNG.sync.read(Buffer.from(png));
    return { width: decoded.width, height: decoded.height, data: decoded.data };
}

/// The recipe inside an SVG the renderer wrote.
export function svgRecipe(svg) {
    const text = new TextDecoder().decode(svg);
    return text.match(/<metadata>([\s\S]*?)<\/metadata>/)[1]
        .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
}
