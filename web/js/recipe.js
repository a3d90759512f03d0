// SPDX-License-Identifier: GPL-3.0-or-later
// A recipe text as the page keeps it: the lines "key=value" in their order, after the heading.
// Only the core reads values (their arithmetic is the engine's); here they are texts.

export class Recipe {
    constructor(text) {
        const lines = text.split('\n').filter((line) => line !== '');
        this.heading = lines[0];
        this.values = new Map();
        for (const line of lines.slice(1)) {
            const at = line.indexOf('=');
            this.values.set(line.slice(0, at), line.slice(at + 1));
        }
    }
    get(key) {
        return this.values.get(key);
    }
    set(key, value) {
        this.values.set(key, String(value));
        return this;
    }
    delete(key) {
        this.values.delete(key);
        return this;
    }
    int(key) {
        return Number.parseInt(this.values.get(key), 10);
    }
    bool(key) {
        return this.values.get(key) === '1';
    }
    copy() {
        return new Recipe(this.text());
    }
    text() {
        let text = this.heading + '\n';
        for (const [key, value] of this.values) text += key + '=' + value + '\n';
        return text;
    }
}

/// The tree parameters' names, from the core's member table (learnMembers).
export let treeKeys = [];

export function learnMembers(members) {
    treeKeys = members.filter((m) => m.tree).map((m) => m.name);
}

/// The tree parameters of one recipe put into another.
export function withParameters(recipe, from) {
    const result = recipe.copy();
    for (const key of treeKeys) result.set(key, from.get(key));
    return result;
}

export function sameParameters(a, b) {
    return treeKeys.every((key) => a.get(key) === b.get(key));
}
