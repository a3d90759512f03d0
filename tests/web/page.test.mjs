// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a reader uses it: a track bar moved by keyboard changes the tree, undo brings
// back the very picture, ten saved trees survive a reload, both languages name every control,
// and the page logs no error.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPage, start } from './harness.mjs';

let session;
before(async () => {
    session = await start();
});
after(async () => {
    await session.close();
});

/// The canvas's device pixels, as a digest that tells two pictures apart.
const picture = (page) => page.evaluate(async () => {
    const canvas = document.querySelector('#tree');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const digest = await crypto.subtle.digest('SHA-256', data);
    return `${canvas.width}x${canvas.height}:` + Array.from(new Uint8Array(digest)).join(',');
});

/// Waits until the page shows a picture other than the one whose recipe was `was`.
const nextPicture = (page, was) => page.waitForFunction(
    (was) => window.Sylvanor.shown() !== was, { timeout: 20000 }, was);

const value = (recipe, key) => new RegExp(`\\n${key}=(\\S+)\\n`).exec(recipe)[1];

test('a track bar moved by keyboard changes the tree, and undo brings back its picture', async () => {
    const page = await openPage(session);
    const first = await page.evaluate(() => window.Sylvanor.shown());
    const firstPicture = await picture(page);
    assert.equal(value(first, 'TW'), '20');

    await page.focus('#bar-TW');
    await page.keyboard.press('ArrowRight');
    await nextPicture(page, first);
    const moved = await page.evaluate(() => window.Sylvanor.shown());
    assert.equal(value(moved, 'TW'), '21');
    assert.equal(await page.$eval('#box-TW', (b) => b.value), '21');
    assert.notEqual(await picture(page), firstPicture);

    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    await nextPicture(page, moved);
    assert.equal(await page.evaluate(() => window.Sylvanor.shown()), first);
    assert.equal(await picture(page), firstPicture, 'undo shows the very picture');
    assert.equal(await page.$eval('#box-TW', (b) => b.value), '20');

    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('z');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    await nextPicture(page, first);
    assert.equal(await page.evaluate(() => window.Sylvanor.shown()), moved);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('ten saved trees survive a reload', async () => {
    const page = await openPage(session);
    await page.click('#slots-open');
    for (let n = 1; n <= 10; ++n) {
        const buttons = await page.$$('#slot-rows tr');
        await (await buttons[n - 1].$('td:nth-child(2) button')).click();
        await page.waitForSelector('#naming[open]');
        await page.$eval('#naming-name', (input) => (input.value = ''));
        await page.type('#naming-name', `木 ${n}`);
        await page.click('#naming-save');
        await page.waitForSelector('#naming:not([open])');
        // Each tree a level taller than the one before it.
        if (n < 10) {
            await page.click('#slots-close');
            await page.click('#grow');
            await page.click('#slots-open');
        }
    }
    await page.click('#slots-close');
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.Sylvanor.ready);
    await page.click('#slots-open');
    const names = await page.$$eval('#slot-rows td.name output', (o) => o.map((e) => e.textContent));
    assert.deepEqual(names, Array.from({ length: 10 }, (_, i) => `木 ${i + 1}`));
    const was = await page.evaluate(() => window.Sylvanor.shown());
    const rows = await page.$$('#slot-rows tr');
    await (await rows[2].$('td:nth-child(3) button')).click();
    await nextPicture(page, was);
    const levels = Number(value(await page.evaluate(() => window.Sylvanor.shown()), 'NB'));
    assert.equal(await page.$eval('#box-NB', (b) => b.value), String(levels));
    assert.equal(levels, 5 + 2, 'slot 3 holds the tree grown twice');
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('every control has a name a screen reader says, in both languages', async () => {
    for (const language of ['ja', 'en']) {
        const page = await openPage(session, { language, width: 390, height: 844, ratio: 3 });
        const unnamed = await page.evaluate(async () => {
            const missing = [];
            for (const e of document.querySelectorAll('button, input, select, output, canvas')) {
                if (e.closest('dialog') || e.hidden || e.type === 'file') continue;
                const label = e.getAttribute('aria-label') || (e.labels && [...e.labels].map((l) => l.textContent).join('')) || e.textContent;
                if (!label || !label.trim()) missing.push(e.id || e.outerHTML.slice(0, 60));
            }
            return missing;
        });
        assert.deepEqual(unnamed, [], language);
        const canvas = await page.$eval('#tree', (c) => ({ width: c.width, cssWidth: c.getBoundingClientRect().width }));
        assert.ok(Math.abs(canvas.width - canvas.cssWidth * 3) < 1.5, 'the canvas is drawn at device pixels');
        assert.equal(await page.$eval('html', (h) => h.lang), language);
        assert.deepEqual(page.errors, []);
        await page.close();
    }
});
