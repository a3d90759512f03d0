// SPDX-License-Identifier: GPL-3.0-or-later
// The page's figures, measured in headless Chromium on this machine (scripts/web-bench.sh):
//  - the heavy tree (twelve levels, two branches, leaves, winding, 1920 x 1080) drawn in the
//    page's worker, pass and pixels, against the native pass on one thread measured in the
//    same run (bench/web/one_thread_pass.cc);
//  - the time from opening the page to its first tree;
//  - the weight of the page's files, gzipped.
//   node bench/web/page_bench.mjs ONE_THREAD_PASS [RUNS]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { openPage, site, start } from '../../tests/web/harness.mjs';

const [native, runsText = '7'] = process.argv.slice(2);
const runs = Number(runsText);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeMs() {
    const out = execFileSync(native, [String(runs)], { encoding: 'utf8' });
    return median(out.trim().split('\n').map(Number));
}

function gzippedBytes() {
    let total = 0;
    const walk = (folder) => {
        for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
            const file = path.join(folder, entry.name);
            if (entry.isDirectory()) walk(file);
            else total += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
        }
    };
    walk(site);
    return total;
}

const session = await start();
try {
    // First tree: a fresh page, from the start of navigation to the first picture shown.
    const firsts = [];
    for (let i = 0; i < runs; ++i) {
        const page = await openPage(session, { width: 1280, height: 900 });
        firsts.push(await page.evaluate(() => performance.getEntriesByName('sylvanor-first-tree')[0].startTime));
        await page.close();
    }

    // The heavy tree in the page's own worker, the same recipe every time.
    const page = await openPage(session, { width: 1280, height: 900 });
    const pageMs = await page.evaluate(async (runs) => {
        const core = await import('./js/core.js').then((m) => m.loadCore());
        const recipe = core.defaults()
            .replace(/\nNB=\d+\n/, '\nNB=12\n').replace(/\nLFOn=\d\n/, '\nLFOn=1\n')
            .replace(/\nWB=\d\n/, '\nWB=1\n').replace(/\nWindow=\S+\n/, '\nWindow=1924x1278\n')
            .replace(/\nImage=\S+\n/, '\nImage=1924x1080\n').replace(/\nState=\d+\n/, '\nState=12345\n');
        const worker = new Worker('./js/worker.js', { type: 'module' });
        const once = () => new Promise((resolve, reject) => {
            const started = performance.now();
            worker.onmessage = ({ data }) => (data.type === 'passed' ? resolve(performance.now() - started)
                                                                     : reject(new Error(data.message)));
            worker.postMessage({ type: 'pass', id: 1, recipe, show: true, scale: 1 });
        });
        await once();  // the first pass also compiles the core
        const times = [];
        for (let i = 0; i < runs; ++i) times.push(await once());
        worker.terminate();
        return times;
    }, runs);
    const native = nativeMs();
    const inPage = median(pageMs);
    console.log(`heavy tree in the page's worker: ${inPage.toFixed(0)} ms (median of ${runs})`);
    console.log(`native pass on one thread:       ${native.toFixed(0)} ms (median of ${runs})`);
    console.log(`ratio:                           ${(inPage / native).toFixed(2)}x`);
    console.log(`first tree after opening:        ${median(firsts).toFixed(0)} ms (median of ${runs}; ` +
                `${Math.min(...firsts).toFixed(0)} to ${Math.max(...firsts).toFixed(0)})`);
    console.log(`page files, gzipped:             ${(gzippedBytes() / 1024).toFixed(0)} KiB`);
    if (page.errors.length) console.log('page errors:', page.errors);
} finally {
    await session.close();
}
