// SPDX-License-Identifier: GPL-3.0-or-later
// The tree picture of the page: which picture a pass draws (the window's picture at least, the
// free space when it is larger), the passes asked of the worker in order, the canvas drawn at
// the screen's own pixels, the busy bar, the note on a cut tree, and the wind's frames.
import { Recipe } from './recipe.js';

/// The smallest picture, the one of the window at its smallest (800 x 600 outside).
const smallest = { width: 796, height: 402 };
/// The window's winds: strength and the seconds one loop lasts.
const loopSeconds = new Map([[0.5, 4], [1, 3], [2, 2]]);
/// A pass that takes longer than this shows the busy bar.
const busyAfterMs = 150;

export class TreeView {
    constructor({ figure, canvas, busy, cutNote, worker, onShown }) {
        Object.assign(this, { figure, canvas, busy, cutNote, worker, onShown });
        this.nextId = 1;
        this.waiting = new Map();  // id -> what to do when the worker answers
        this.shownRecipe = null;   // the recipe of the picture shown
        this.outstanding = 0;
        this.wind = null;          // {strength, since} while the tree sways
        this.frameInFlight = false;
        this.frameStart = 0;
        this.loopsBefore = 0;
        worker.addEventListener('message', (event) => this.answered(event.data));
        new ResizeObserver(() => this.resized()).observe(figure);
        matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () =>
            this.resized());
    }

    /// The picture's size in picture pixels and the device pixels per picture pixel, from the
    /// room the figure gives.
    layout() {
        const room = this.figure.getBoundingClientRect();
        const roomWidth = Math.max(1, Math.floor(room.width));
        const roomHeight = Math.max(1, Math.floor(room.height));
        // Shown smaller only where the room is smaller than the smallest picture; then the
        // picture takes the whole room at that size.
        const shrink = Math.min(1, roomWidth / smallest.width, roomHeight / smallest.height);
        const width = Math.max(smallest.width, Math.floor(roomWidth / shrink));
        const height = Math.max(smallest.height, Math.floor(roomHeight / shrink));
        return { width, height, scale: devicePixelRatio * shrink };
    }

    /// The recipe's window and image for the picture laid out now.
    placed(recipe) {
        const { width, height } = this.layout();
        return recipe.copy().set('Window', `${width + 4}x${height + 198}`)
            .set('Image', `${width + 4}x${height}`);
    }

    /// Draws a pass of the recipe's parameters: from the generator's state now, or the steady
    /// state. Resolves with the recipe of the picture drawn (the one shown, unless a newer pass
    /// overtook it).
    run(recipe, steady = null) {
        return this.ask({ type: 'pass', recipe: this.placed(recipe).text(), steady });
    }

    /// Draws the very picture a recipe describes, laid out for the page as it is now.
    show(recipe) {
        return this.ask({ type: 'pass', recipe: this.placed(recipe).text(), show: true });
    }

    ask(job) {
        job.id = this.nextId++;
        const layout = this.layout();
        job.scale = layout.scale;
        this.lastLayout = JSON.stringify(layout);
        if (this.outstanding++ === 0)
            this.busyTimer = setTimeout(() => (this.busy.hidden = false), busyAfterMs);
        return new Promise((resolve, reject) => {
            this.waiting.set(job.id, { resolve, reject });
            this.worker.postMessage(job);
        });
    }

    answered(answer) {
        if (answer.type === 'frame') return this.frameArrived(answer);
        const waiter = this.waiting.get(answer.id);
        if (!waiter || answer.type === 'picture') return;
        this.waiting.delete(answer.id);
        if (--this.outstanding === 0) {
            clearTimeout(this.busyTimer);
            this.busy.hidden = true;
        }
        if (answer.type === 'failed') return waiter.reject(new Error(answer.message));
        const recipe = new Recipe(answer.recipe);
        if (!answer.overtaken) {
            this.shownRecipe = recipe;
            this.paint(answer);
            // How long the page took to show its first tree (the benchmark reads it).
            if (!performance.getEntriesByName('sylvanor-first-tree').length)
                performance.mark('sylvanor-first-tree');
            this.onShown(recipe);
        }
        waiter.resolve(recipe);
    }

    paint(answer) {
        const context = this.canvas.getContext('2d');
        if (answer.pixels) {
            this.size(answer.width, answer.height);
            context.putImageData(
                new ImageData(new Uint8ClampedArray(answer.pixels), answer.width, answer.height),
                0, 0);
            return;
        }
        const { width, height, scale } = this.layout();
        const w = Math.ceil(width * scale), h = Math.ceil(height * scale);
        const image = new Image();
        image.onload = () => {
            this.size(w, h);
            context.drawImage(image, 0, 0, w, h);
        };
        image.src = URL.createObjectURL(new Blob([answer.svg], { type: 'image/svg+xml' }));
    }

    /// The canvas at w x h device pixels, shown at exactly that many screen pixels.
    size(w, h) {
        if (this.canvas.width !== w) this.canvas.width = w;
        if (this.canvas.height !== h) this.canvas.height = h;
        this.canvas.style.width = `${w / devicePixelRatio}px`;
        this.canvas.style.height = `${h / devicePixelRatio}px`;
    }

    /// A size or pixel ratio other than the last pass's draws the tree anew at it.
    resized() {
        clearTimeout(this.resizeTimer);
        this.resizeTimer = setTimeout(() => {
            if (this.lastLayout !== undefined && JSON.stringify(this.layout()) !== this.lastLayout &&
                this.onResized)
                this.onResized();
        }, 100);
    }

    /// The note below a tree whose level count is above what a pass draws.
    noteCut(text) {
        this.cutNote.textContent = text;
    }

    // The wind: frames at the screen's refresh rate, one at a time; a frame the worker cannot
    // keep up with is never asked for, and the clock stops while the page is hidden.
    setWind(strength) {
        if (strength === null) {
            this.wind = null;
            if (this.shownRecipe) this.show(this.shownRecipe);
            return;
        }
        this.loopsBefore = this.phase();
        this.wind = { strength, since: performance.now() };
        requestAnimationFrame(() => this.tick());
    }

    phase() {
        if (!this.wind) return this.loopsBefore;
        return this.loopsBefore +
               (performance.now() - this.wind.since) / 1000 / loopSeconds.get(this.wind.strength);
    }

    tick() {
        if (!this.wind) return;
        if (!this.frameInFlight && !document.hidden && this.outstanding === 0) {
            this.frameInFlight = true;
            this.worker.postMessage({ type: 'frame', id: 0, strength: this.wind.strength,
                                      phase: this.phase() % 1, scale: this.layout().scale });
        }
        requestAnimationFrame(() => this.tick());
    }

    frameArrived(answer) {
        this.frameInFlight = false;
        if (!answer.dropped && this.wind) this.paint(answer);
    }
}
