// SPDX-License-Identifier: GPL-3.0-or-later
// What every page test needs: build-web/ served on a free port of the loopback by Python's own
// server, Debian's Chromium started headless with a fresh profile, and a page opened on it that
// records every error the page logs or throws.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.SYLVANOR_WEB_DIR || path.join(repo, 'build-web');

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
        server.on('error', reject);
    });
}

async function serve() {
    const port = await freePort();
    const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
                                     '--directory', site], { stdio: 'ignore' });
    for (let i = 0; i < 600; ++i) {
        try {
            await fetch(`http://127.0.0.1:${port}/index.html`);
            return { server, url: `http://127.0.0.1:${port}/` };
        } catch {
            await new Promise((r) => setTimeout(r, 50));
        }
    }
    server.kill();
    throw new Error('the page server did not start');
}

/// Starts the server and the browser. `downloads` is a folder files saved by the page go to.
export async function start() {
    if (!fs.existsSync(path.join(site, 'index.html')))
        throw new Error(`no page in ${site}: run scripts/web.sh --build-only first`);
    const { server, url } = await serve();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sylvanor-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    // A run cut short (a time-out, Ctrl+C) takes the browser and the server with it.
    const orphans = () => {
        browser.process()?.kill('SIGKILL');
        server.kill();
    };
    process.once('exit', orphans);
    for (const signal of ['SIGINT', 'SIGTERM'])
        process.once(signal, () => {
            orphans();
            process.exit(1);
        });
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'sylvanor-downloads-'));
    return {
        url, browser, downloads,
        async close() {
            await browser.close();
            server.kill();
            fs.rmSync(profile, { recursive: true, force: true });
            fs.rmSync(downloads, { recursive: true, force: true });
        },
    };
}

/// A page of the site at a size, its language and its errors kept in `errors`.
export async function openPage(session, { width = 1280, height = 900, ratio = 1, language = 'ja',
                                          query = '' } = {}) {
    const page = await session.browser.newPage();
    const errors = [];
    page.on('console', (m) => {
        if (m.type() === 'error') errors.push(`console: ${m.text()}`);
    });
    page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
    page.on('requestfailed', (r) => errors.push(`request: ${r.url()} ${r.failure()?.errorText}`));
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    await page.evaluateOnNewDocument((l) => {
        Object.defineProperty(navigator, 'languages', { get: () => [l] });
        Object.defineProperty(navigator, 'language', { get: () => l });
    }, language);
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', { behavior: 'allow',
                                                      downloadPath: session.downloads });
    await page.goto(session.url + query, { waitUntil: 'load' });
    await page.evaluate(() => window.Sylvanor.ready);
    page.errors = errors;
    return page;
}
