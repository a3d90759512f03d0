// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: each step is the parameters and the recipe of the picture seen before a
// change, so undoing brings back the very picture. A drag of a track bar is one step; 200 are
// kept.
import { sameParameters } from './recipe.js';

const kept = 200;

export class History {
    constructor() {
        this.undo = [];
        this.redo = [];
        this.baseline = null;  // the parameters of the last step
    }

    /// Nothing is a step until the parameters differ from these.
    setBaseline(params) {
        this.baseline = params;
    }

    /// Keeps `before` ({params, picture}) as the step Undo returns to, when the parameters
    /// changed since the last step; what was undone can no longer be redone.
    noteChange(before, now) {
        if (this.baseline && sameParameters(this.baseline, now)) return;
        this.record(before);
        this.baseline = now;
    }

    record(step) {
        this.undo.push(step);
        if (this.undo.length > kept) this.undo.shift();
        this.redo = [];
    }

    back(current) {
        const step = this.undo.pop();
        if (step) this.redo.push(current);
        return step;
    }

    forward(current) {
        const step = this.redo.pop();
        if (step) this.undo.push(current);
        return step;
    }
}
