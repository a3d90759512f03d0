// SPDX-License-Identifier: GPL-3.0-or-later
// The page's icon, drawn by the core itself: a small tree as SVG.
//   node page_icon.mjs CORE_FOLDER OUTPUT
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

const [folder, output] = process.argv.slice(2);
// The core is built for the browser as an ES module; under node it wants these two.
globalThis.__dirname = path.resolve(folder);
globalThis.require = createRequire(import.meta.url);
const { loadCore } = await import(pathToFileURL(path.join(folder, 'core.js')).href);
const core = await loadCore({ wasmBinary: fs.readFileSync(path.join(folder, 'sylvanor-core.wasm')) });
// A 64 x 64 picture of preset B, drawn from a fixed state so that the icon never changes.
const recipe = core.preset('B')
    .replace(/\nTW=\d+\n/, '\nTW=9\n').replace(/\nTL=\d+\n/, '\nTL=16\n')
    .replace(/\nNB=\d+\n/, '\nNB=5\n').replace(/\nLeafSize=\d+\n/, '\nLeafSize=2\n')
    .replace(/\nWindow=\S+\n/, '\nWindow=68x262\n').replace(/\nImage=\S+\n/, '\nImage=68x64\n')
    .replace(/\nState=\d+\n/, '\nState=7\n');
const checked = core.check(recipe);
if (checked.problem) throw new Error(checked.problem);
core.pass(checked.recipe, 0);
fs.writeFileSync(output, core.svg(0, 1, 0, ''));
