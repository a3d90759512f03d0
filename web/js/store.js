// SPDX-License-Identifier: GPL-3.0-or-later
// The page's settings store: the browser's local storage under the desktop's keys. The tree's
// parameters are kept under "Sylvanor." and "Option." keys as the window keeps them at close
// (read at start with the same defaults), and the ten saved trees under "Memory1" to
// "Memory10". A missing key reads as zero; the rate is kept as a 32-bit float.
import { treeKeys } from './recipe.js';

export class Store {
    constructor(core, members) {
        this.core = core;
        this.members = new Map(members.filter((m) => m.tree).map((m) => [m.name, m]));
    }

    /// Throws when the browser refuses to keep it (storage full or turned off).
    write(key, value) {
        localStorage.setItem(key, String(value));
    }

    read(key) {
        return localStorage.getItem(key);
    }

    /// A member's value as the store keeps it, or its zero when the key is missing.
    readMember(prefix, name) {
        const m = this.members.get(name);
        const stored = this.read(prefix + m.key);
        if (m.kind === 'boolean') return stored === 'true' ? '1' : '0';
        if (m.kind === 'number') return stored === null ? '0' : stored;
        const n = Number.parseInt(stored ?? '0', 10);
        return String(Number.isFinite(n) ? n | 0 : 0);
    }

    writeMember(prefix, name, tree) {
        const m = this.members.get(name);
        const value = tree.get(name);
        if (m.kind === 'boolean') this.write(prefix + m.key, value === '1' ? 'true' : 'false');
        else if (m.kind === 'number') this.write(prefix + m.key, this.core.rateAsFloat(value));
        else this.write(prefix + m.key, value);
    }

    /// The parameters the page starts with: the ones kept at the last change, each missing or
    /// zero one taking its start-up default, on top of `defaults` (a recipe).
    startingTree(defaults) {
        const tree = defaults.copy();
        for (const name of treeKeys) {
            const value = this.readMember('', name);
            // A stored 0 and a missing key are the same: the default (which is 0 or false
            // for every member that has none of its own).
            if (Number(value) !== 0) tree.set(name, value);
        }
        return tree;
    }

    keepTree(tree) {
        for (const name of treeKeys) this.writeMember('', name, tree);
    }

    // The ten slots.
    slotPrefix(n) {
        return `Memory${n}`;
    }

    slotName(n) {
        return this.read(`Memory${n}.Memo`) ?? '';
    }

    /// Writes slot n whole (its parameters, the level count again, the name).
    saveSlot(n, tree, name) {
        const prefix = this.slotPrefix(n) + '.';
        for (const key of treeKeys) this.writeMember(prefix, key, tree);
        this.write(prefix + 'NumOfBranch', tree.get('NB'));
        this.write(prefix + 'Memo', name);
    }

    /// The slot's parameters over `tree`: missing keys read as zero, nothing defaulted.
    readSlot(n, tree) {
        const result = tree.copy();
        for (const name of treeKeys) result.set(name, this.readMember(this.slotPrefix(n) + '.', name));
        return result;
    }

    /// The names as the save/load window leaves them: kept, or removed where empty.
    storeNames(names) {
        names.forEach((name, i) => {
            if (name) this.write(`Memory${i + 1}.Memo`, name);
            else localStorage.removeItem(`Memory${i + 1}.Memo`);
        });
    }
}
