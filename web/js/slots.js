// SPDX-License-Identifier: GPL-3.0-or-later
// The save/load window and the naming dialog: ten rows of Save, Read, the tree's name and
// Clear. The names shown are a working copy that is stored when the window closes; a save
// writes its slot, name included, at once.
import { fill } from './texts.js';

export class SlotsWindow {
    constructor({ dialog, naming, store, texts, tree, loaded, message }) {
        Object.assign(this, { dialog, naming, store, texts, tree, loaded, message });
        this.names = [];
        dialog.querySelector('#slots-close').addEventListener('click', () => dialog.close());
        dialog.addEventListener('close', () => this.closed());
    }

    open() {
        this.names = Array.from({ length: 10 }, (_, i) => this.store.slotName(i + 1));
        this.build();
        this.dialog.showModal();
    }

    build() {
        const t = this.texts();
        const rows = this.dialog.querySelector('#slot-rows');
        rows.replaceChildren();
        this.names.forEach((name, i) => {
            const n = i + 1;
            const two = String(n).padStart(2, '0');
            const row = document.createElement('tr');
            const cell = (child) => {
                const td = document.createElement('td');
                td.append(child);
                row.append(td);
                return td;
            };
            const button = (text, label, action) => {
                const b = document.createElement('button');
                b.type = 'button';
                b.textContent = text;
                b.setAttribute('aria-label', label);
                b.addEventListener('click', action);
                return b;
            };
            const slot = fill(t.slotNumber, n);
            cell(document.createTextNode(String(n)));
            cell(button(fill(t.saveSlot, two), fill(t.saveSlot, two) + ' ' + slot,
                        () => this.save(n)));
            cell(button(fill(t.readSlot, two), fill(t.readSlot, two) + ' ' + slot,
                        () => this.read(n)));
            const shown = document.createElement('output');
            shown.textContent = name;
            shown.setAttribute('aria-label', `${slot} ${t.treeName}`);
            cell(shown).className = 'name';
            cell(button(t.clearSlot, `${t.clearSlot} ${slot}`, () => {
                this.names[i] = '';
                shown.textContent = '';
            }));
            rows.append(row);
        });
    }

    /// The naming dialog, offering the slot's name; saves when a name is given.
    save(n) {
        const input = this.naming.querySelector('#naming-name');
        input.value = this.names[n - 1];
        const form = this.naming.querySelector('#naming-form');
        const t = this.texts();
        const onSubmit = (event) => {
            if (event.submitter && event.submitter.value === 'save') {
                if (input.value === '') {
                    event.preventDefault();
                    this.message(t.giveName);
                    return;
                }
                try {
                    this.store.saveSlot(n, this.tree(), input.value);
                } catch {
                    event.preventDefault();
                    this.message(t.notSaved);
                    return;
                }
                this.names[n - 1] = input.value;
                this.build();
            }
            form.removeEventListener('submit', onSubmit);
        };
        form.addEventListener('submit', onSubmit);
        this.naming.addEventListener('close', () => form.removeEventListener('submit', onSubmit),
                                     { once: true });
        this.naming.showModal();
        input.focus();
    }

    read(n) {
        if (!this.names[n - 1]) return;
        this.loaded(this.store.readSlot(n, this.tree()));
    }

    closed() {
        try {
            this.store.storeNames(this.names);
        } catch {
            this.message(this.texts().namesNotSaved);
        }
    }
}
