// SPDX-License-Identifier: GPL-3.0-or-later
// The page draws the desktop's trees: for a table of recipes, its PNG is sylvanor-render's
// pixel for pixel and its SVG is sylvanor-render's byte for byte; a picture the page saves
// opens in sylvanor-render as the same tree, and one sylvanor-render wrote, dropped on the
// page, shows that tree.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { openPage, start } from './harness.mjs';
import { pixels, render, svgRecipe } from './render.mjs';

// Each case: the renderer's arguments that make the recipe, and the output options.
const cases = [
    { name: 'defaults', args: ['--defaults', '--seed', '11'] },
    { name: 'preset A', args: ['--defaults', '--seed', '12', '--preset', 'A'] },
    { name: 'preset B', args: ['--defaults', '--seed', '13', '--preset', 'B'] },
    { name: 'preset C', args: ['--defaults', '--seed', '14', '--preset', 'C'] },
    { name: 'preset D', args: ['--defaults', '--seed', '15', '--preset', 'D'] },
    { name: 'green leaves', args: ['--defaults', '--seed', '16', '--set', 'LFOn=1', '--set', 'NB=7'] },
    { name: 'flowers', args: ['--defaults', '--seed', '17', '--set', 'LFOn=1', '--set', 'LT=2', '--set', 'BLVar=1'] },
    { name: 'autumn leaves', args: ['--defaults', '--seed', '18', '--set', 'LFOn=1', '--set', 'LT=3', '--set', 'BWVar=1'] },
    { name: 'winding', args: ['--defaults', '--seed', '19', '--set', 'WB=1', '--set', 'NB=8'] },
    { name: 'three branches', args: ['--defaults', '--seed', '20', '--set', 'ND=3', '--set', 'NB=6', '--set', 'BDir=2'] },
    { name: 'breaking, alternating', args: ['--defaults', '--seed', '21', '--set', 'RandDiv=1', '--set', 'ND=1', '--set', 'NB=9'] },
    { name: 'cut tree', args: ['--defaults', '--seed', '22', '--set', 'ND=3', '--set', 'NB=14', '--set', 'TL=40', '--window', '500x450'] },
    { name: 'twice as large', args: ['--defaults', '--seed', '23', '--preset', 'B'], scale: 2 },
    { name: 'transparent', args: ['--defaults', '--seed', '24', '--preset', 'C'], background: 'none' },
    { name: 'on a colour', args: ['--defaults', '--seed', '25', '--preset', 'D', '--window', '900x700'], background: '#336699' },
];

/// Asserts two documents are the same bytes, naming the first line where they part.
function sameDocument(drawn, expected, what = '') {
    const a = new TextDecoder().decode(drawn).split('\n');
    const b = new TextDecoder().decode(expected).split('\n');
    const line = a.findIndex((l, i) => l !== b[i]);
    if (line < 0 && a.length === b.length) return;
    assert.fail(`${what} line ${line + 1} differs:\n  page:     ${String(a[line]).slice(0, 200)}\n` +
                `  renderer: ${String(b[line]).slice(0, 200)}`);
}

let session;
let page;
before(async () => {
    session = await start();
    page = await openPage(session);
});
after(async () => {
    assert.deepEqual(page.errors, [], 'the page logged errors');
    await session.close();
});

/// Bytes through the DevTools protocol as base64: an array of numbers would take the page
/// several times the picture's size, more than a cut tree's SVG leaves room for.
const toBase64 = (bytes) => Buffer.from(bytes).toString('base64');
const fromBase64 = (text) => new Uint8Array(Buffer.from(text, 'base64'));

/// The page's picture of a picture's bytes (or a recipe text) with these options, kept in the
/// page; what comes back is its SHA-256 and, unless `digestOnly`, its bytes.
async function pageResult(input, options, digestOnly) {
    const result = await page.evaluate(async (input, isBytes, options, digestOnly) => {
        let given = input;
        if (isBytes) given = Uint8Array.from(atob(input), (c) => c.charCodeAt(0));
        const bytes = await window.Sylvanor.picture(given, options);
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        const hex = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
        if (digestOnly) return { digest: hex };
        let binary = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return { digest: hex, bytes: btoa(binary) };
    }, input instanceof Uint8Array ? toBase64(input) : input, input instanceof Uint8Array, options,
    digestOnly);
    return { digest: result.digest, bytes: result.bytes && fromBase64(result.bytes) };
}

async function pagePicture(input, options) {
    return (await pageResult(input, options, false)).bytes;
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

/// Asserts the page's document for these options is the renderer's, byte for byte. Only the
/// digests cross over unless they differ, when the page's bytes come to name the line.
async function samePageDocument(input, options, expected, what = '') {
    const { digest } = await pageResult(input, options, true);
    if (digest === sha256(expected)) return;
    sameDocument(await pagePicture(input, options), expected, what);
    assert.fail(`${what} the documents differ after their last line`);
}

function outputArgs(c) {
    const args = [];
    if (c.scale) args.push('--scale', String(c.scale));
    if (c.background) args.push('--background', c.background);
    return args;
}

function pageOptions(c, format) {
    const options = { format };
    if (c.scale) options.scale = c.scale;
    if (c.background) options.background = c.background;
    return options;
}

describe('the page draws what sylvanor-render draws', () => {
    for (const c of cases) {
        test(c.name, async () => {
            const svg = render(c.args, 'svg');
            const input = { bytes: svg, ext: 'svg' };
            // The page reads the recipe text; pictures as its input are tried below.
            const recipe = svgRecipe(svg);

            await samePageDocument(recipe, pageOptions(c, 'svg'), render(outputArgs(c), 'svg', input));

            const expected = pixels(render(outputArgs(c), 'png', input));
            const drawn = pixels(await pagePicture(recipe, pageOptions(c, 'png')));
            assert.equal(drawn.width, expected.width);
            assert.equal(drawn.height, expected.height);
            assert.ok(Buffer.compare(drawn.data, expected.data) === 0, 'the pixels differ');
        });
    }

    test('with no options, a recipe text or a picture gives the PNG sylvanor-render --recipe gives', async () => {
        const png = render(['--defaults', '--seed', '31', '--preset', 'B', '--scale', '2'], 'png');
        const expected = pixels(render([], 'png', { bytes: png, ext: 'png' }));
        const text = svgRecipe(render([], 'svg', { bytes: png, ext: 'png' }));
        for (const input of [text, png]) {
            const drawn = pixels(await pagePicture(input, {}));
            assert.equal(drawn.width, expected.width);
            assert.ok(Buffer.compare(drawn.data, expected.data) === 0, 'the pixels differ');
        }
    });
});

describe('pictures travel between the page and the desktop', () => {
    test('pictures the page saved open in sylvanor-render as the same tree', async () => {
        const original = render(['--defaults', '--seed', '41', '--preset', 'D'], 'svg');
        const expected = render([], 'svg', { bytes: original, ext: 'svg' });
        const formats = [['svg', 'svg'], ['png', 'png'], ['jpeg', 'jpg']];
        for (const [format, ext] of formats) {
            const saved = await pagePicture(svgRecipe(original), { format });
            sameDocument(render([], 'svg', { bytes: saved, ext }), expected, format);
        }
    });

    test('a picture sylvanor-render wrote, dropped on the page, shows that tree', async () => {
        const png = render(['--defaults', '--seed', '42', '--preset', 'C'], 'png');
        await page.evaluate(async (bytes) => {
            const file = new File([new Uint8Array(bytes)], 'tree.png', { type: 'image/png' });
            const transfer = new DataTransfer();
            transfer.items.add(file);
            const figure = document.querySelector('#picture');
            figure.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true,
                                                         cancelable: true }));
            await new Promise((resolve) => {
                const was = window.Sylvanor.shown();
                const wait = () => (window.Sylvanor.shown() !== was ? resolve() : setTimeout(wait, 20));
                wait();
            });
        }, Array.from(png));
        // The same tree laid out for the page's picture: the same recipe but for the window.
        const shown = await page.evaluate(() => window.Sylvanor.shown());
        const original = svgRecipe(render([], 'svg', { bytes: png, ext: 'png' }));
        for (const key of ['TW', 'TL', 'BL', 'BW', 'CBL', 'NB', 'LT', 'ND', 'State'])
            assert.equal(new RegExp(`\\n${key}=(\\S+)\\n`).exec(shown)[1],
                         new RegExp(`\\n${key}=(\\S+)\\n`).exec(original)[1], key);
        const window = /\nWindow=(\S+)\n/.exec(shown)[1];
        const expected = render(['--window', window], 'svg', { bytes: png, ext: 'png' });
        const drawn = await pagePicture(shown, { format: 'svg' });
        sameDocument(drawn, expected);
    });
});
