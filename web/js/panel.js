// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter panel: six track bars with their value boxes, the options, the division and
// direction, the level count with grow, shrink and redraw, and the presets. The tree's
// parameters are the truth and the controls mirror them; every change the user makes writes
// one parameter and draws the tree again.
import { Recipe, withParameters } from './recipe.js';

export class Panel {
    /// `tree()` and `setTree(recipe)` read and replace the page's parameters; `changed(kind)`
    /// is told after every change the user made (kind: 'bar-input', 'bar-done' or 'other').
    constructor({ form, core, members, tree, setTree, changed }) {
        Object.assign(this, { form, core, tree, setTree, changed });
        this.maxLevels = core.levelLimit();  // MaxNB: the store's, which the page never changes
        this.bars = members.filter((m) => m.control === 'trackBar');
        this.setting = false;  // while the program moves the controls
        for (const m of this.bars) {
            const bar = this.bar(m.name);
            bar.min = m.low;
            bar.max = m.high;
            bar.step = 1;
            bar.addEventListener('input', () => this.barMoved(m));
            bar.addEventListener('change', () => !this.setting && this.changed('bar-done'));
        }
        for (const input of form.querySelectorAll('input[type=radio], input[type=checkbox]'))
            input.addEventListener('change', () => this.optionChanged(input));
        form.querySelector('#grow').addEventListener('click', () => this.grow());
        form.querySelector('#shrink').addEventListener('click', () => this.shrink());
        for (const button of form.querySelectorAll('[data-preset]'))
            button.addEventListener('click', () => this.preset(button.dataset.preset));
    }

    bar(name) {
        return this.form.querySelector(`#bar-${name}`);
    }

    box(name) {
        return this.form.querySelector(`#box-${name}`);
    }

    /// Writes one parameter and tells that the user changed the tree.
    write(key, value, kind = 'other') {
        const tree = this.tree().copy().set(key, value);
        this.setTree(tree);
        if (!this.setting) this.changed(kind);
    }

    barMoved(m) {
        const position = Number(this.bar(m.name).value);
        if (m.name === 'GR') {
            this.box(m.name).value = (position / 10).toFixed(1);
            this.write('GR', this.core.rateFromBar(position), 'bar-input');
        } else {
            this.box(m.name).value = String(position);
            this.write(m.name, position, 'bar-input');
        }
    }

    optionChanged(input) {
        if (input.type === 'checkbox') {
            this.write(input.name, input.checked ? 1 : 0);
            return;
        }
        if (!input.checked) return;
        if (input.name === 'ND' && input.value === '3') {
            // Three branches grow as 3^levels: the level count comes down to their limit.
            const tree = this.tree().copy().set('ND', 3);
            const limit = this.maxLevels - 5;
            if (tree.int('NB') > limit) tree.set('NB', limit);
            this.setTree(tree);
            this.box('NB').value = tree.get('NB');
            if (!this.setting) this.changed('other');
            return;
        }
        this.write(input.name, input.value);
    }

    levelLimit(tree) {
        return tree.int('ND') === 3 ? this.maxLevels - 5 : this.maxLevels;
    }

    grow() {
        const tree = this.tree().copy();
        const limit = this.levelLimit(tree);
        tree.set('NB', tree.int('NB') < limit ? tree.int('NB') + 1 : limit);
        this.setTree(tree);
        this.box('NB').value = tree.get('NB');
        this.changed('other');
    }

    shrink() {
        const tree = this.tree().copy();
        if (tree.int('NB') <= 0) return;
        tree.set('NB', tree.int('NB') - 1);
        this.setTree(tree);
        this.box('NB').value = tree.get('NB');
        this.changed('other');
    }

    preset(letter) {
        this.setTree(withParameters(this.tree(), new Recipe(this.core.preset(letter))));
        this.setController();
        this.changed('other');
    }

    /// Puts the parameters into the controls. A track bar holds its range: a value outside it
    /// moves the bar to its end, and the bar's handler then writes that end back, unless the
    /// bar already stood there (as the window's track bars do).
    setController() {
        this.setting = true;
        try {
            const tree = this.tree();
            const check = (name, value) => {
                const input = this.form.querySelector(`input[name=${name}][value="${value}"]`);
                if (input && !input.checked) input.checked = true;
            };
            this.form.querySelector('input[name=LFOn]').checked = tree.bool('LFOn');
            if ([1, 2, 3].includes(tree.int('LT'))) check('LT', tree.int('LT'));
            check('ND', [1, 3].includes(tree.int('ND')) ? tree.int('ND') : 2);
            check('BDir', [1, 2].includes(tree.int('BDir')) ? tree.int('BDir') : 0);
            for (const name of ['BLVar', 'BWVar', 'RandDiv', 'WB'])
                this.form.querySelector(`input[name=${name}]`).checked = tree.bool(name);
            for (const m of this.bars) {
                const bar = this.bar(m.name);
                const wanted = m.name === 'GR' ? this.core.barOfRate(tree.get('GR'))
                                              : tree.int(m.name);
                const before = bar.value;
                bar.value = String(Math.min(m.high, Math.max(m.low, wanted)));
                if (bar.value !== before) this.barMoved(m);
            }
            const now = this.tree();
            for (const m of this.bars)
                this.box(m.name).value = m.name === 'GR' ? this.core.rateBox(now.get('GR'))
                                                        : now.get(m.name);
            this.box('NB').value = now.get('NB');
        } finally {
            this.setting = false;
        }
    }
}
