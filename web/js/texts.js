// SPDX-License-Identifier: GPL-3.0-or-later
// The page's language: Japanese, as the panel was designed, when the browser's first language
// is Japanese, English otherwise, or what the reader chose with the switch (kept in storage).
// The English comes from the window's translation file at build time (english.js).
import { english } from './english.js';

const chosenKey = 'Page.Language';

export function startingLanguage() {
    const chosen = localStorage.getItem(chosenKey);
    if (chosen === 'ja' || chosen === 'en') return chosen;
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return first.toLowerCase().startsWith('ja') ? 'ja' : 'en';
}

export function keepLanguage(language) {
    try {
        localStorage.setItem(chosenKey, language);
    } catch {
        // The choice holds for this visit; storage full or off is no reason to refuse it.
    }
}

/// The texts of one language by their names (page_texts.js).
export function textsIn(language) {
    const translate =
        language === 'ja' ? (context, text) => text
                          : (context, text) => english.get(context + '\u0004' + text) ?? text;
    return self.sylvanorPageTexts(translate);
}

/// "%1 段のうち %2 段を描きました" with its arguments, each placeholder replaced once.
export function fill(template, ...values) {
    return template.replace(/%(\d)/g, (whole, n) => String(values[Number(n) - 1] ?? whole));
}

/// Puts the texts into every element that names one: data-text for its content, data-label
/// for the name a screen reader says.
export function showTexts(root, texts, language) {
    document.documentElement.lang = language;
    for (const e of root.querySelectorAll('[data-text]')) e.textContent = texts[e.dataset.text];
    for (const e of root.querySelectorAll('[data-label]'))
        e.setAttribute('aria-label', texts[e.dataset.label]);
}
