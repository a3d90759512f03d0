// SPDX-License-Identifier: GPL-3.0-or-later
// The page: loads the core, builds the panel, draws the first tree, and answers the reader.
// window.Sylvanor is the interface for embedding and tests: `ready`, a promise settled once
// the core is loaded, and picture(input, {format, scale, background}).
import { loadCore } from './core.js';
import { TreeView } from './drawing.js';
import { History } from './history.js';
import { Panel } from './panel.js';
import { Pictures, download } from './pictures.js';
import { Recipe, learnMembers, withParameters } from './recipe.js';
import { SlotsWindow } from './slots.js';
import { Store } from './store.js';
import { fill, keepLanguage, showTexts, startingLanguage, textsIn } from './texts.js';

let announceReady;
let refuseReady;
const ready = new Promise((resolve, reject) => {
    announceReady = resolve;
    refuseReady = reject;
});
let pictures = null;
window.Sylvanor = {
    ready,
    /// The bytes of a picture of the tree that `input` (a recipe text, or the bytes of a
    /// picture holding one) describes: PNG unless format says "svg" or "jpeg", at scale 1
    /// unless given, on the recipe's background unless given ("none", "#RRGGBB", ...). With no
    /// options, what `sylvanor-render --recipe` draws from the same input.
    async picture(input, options = {}) {
        await ready;
        return pictures.make(await pictures.recipeOf(input), options);
    },
    /// The recipe text of the picture the page shows, or null before the first one.
    shown: () => null,
};

const $ = (selector) => document.querySelector(selector);

async function start() {
    const core = await loadCore();
    const members = core.members();
    learnMembers(members);
    const worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
    pictures = new Pictures({ core, worker });
    const store = new Store(core, members);
    const history = new History();

    let language = startingLanguage();
    let texts = textsIn(language);
    const showLanguage = () => {
        texts = textsIn(language);
        showTexts(document, texts, language);
        document.title = texts.title;
        $('#language').value = language;
        noteCut();
    };

    let tree = store.startingTree(new Recipe(core.defaults()));
    const view = new TreeView({
        figure: $('#picture'), canvas: $('#tree'), busy: $('#busy'), cutNote: $('#cut-note'),
        worker, onShown: () => {},
    });
    window.Sylvanor.shown = () => (view.shownRecipe ? view.shownRecipe.text() : null);
    let steady = null;  // the generator state every pass starts from while the shape is kept

    const noteCut = () => {
        const last = core.cutLevel(tree.text());
        view.noteCut(last < 0 ? '' : fill(texts.cutNote, tree.get('NB'), last));
    };
    const draw = () => {
        noteCut();
        return view.run(tree, steady).then((shown) => {
            if (steady !== null) steady = Number(shown.get('State'));
            return shown;
        }, () => {});
    };
    const keep = () => {
        try {
            store.keepTree(tree);
        } catch {
            // The tree is drawn all the same; only the next visit starts elsewhere.
        }
    };

    let dragging = false;
    const current = () => ({ params: tree, picture: view.shownRecipe });
    let before = null;
    const panel = new Panel({
        form: $('#panel'), core, members,
        tree: () => tree,
        setTree: (next) => {
            // What the user saw before a change of theirs; moving the controls is no change.
            if (!before && !panel.setting) before = current();
            tree = next;
        },
        changed: (kind) => {
            const was = before;
            before = null;
            if (kind === 'bar-done') {
                dragging = false;
                return;
            }
            if (dragging && kind === 'bar-input') history.setBaseline(tree);
            else if (was) history.noteChange(was, tree);
            if (kind === 'bar-input') dragging = true;
            keep();
            draw();
        },
    });

    // The parameters of a step, with the appearance settings of its picture.
    const restore = (step) => {
        tree = withParameters(step.picture, step.params);
        panel.setController();
        history.setBaseline(tree);
        if (steady !== null) steady = Number(step.picture.get('State'));
        noteCut();
        keep();
        view.show(step.picture);
    };
    const undo = () => {
        const step = history.back(current());
        if (step) restore(step);
    };
    const redo = () => {
        const step = history.forward(current());
        if (step) restore(step);
    };

    const message = (text) => {
        $('#message-text').textContent = text;
        $('#message').showModal();
    };

    /// Opens the tree a picture or recipe holds, as the window opens a dropped picture.
    const open = async (bytes) => {
        let recipe;
        try {
            recipe = new Recipe(await pictures.recipeOf(bytes));
        } catch (e) {
            message(texts.cannotOpen + '\n' + e.message);
            return;
        }
        const outside = core.panelProblem(recipe.text());
        if (outside) {
            message(fill(texts.outsidePanel, outside.name, outside.value, outside.low, outside.high));
            return;
        }
        history.record(current());
        tree = recipe;
        restore({ params: recipe, picture: recipe });
    };

    // The controls around the panel.
    $('#redraw').addEventListener('click', () => draw());
    $('#undo').addEventListener('click', undo);
    $('#redo').addEventListener('click', redo);
    $('#steady').addEventListener('change', (e) => {
        steady = e.target.checked && view.shownRecipe ? Number(view.shownRecipe.get('State')) : null;
    });
    const windStrength = () => Number($('#wind-strength').value);
    $('#wind').addEventListener('change', (e) => view.setWind(e.target.checked ? windStrength() : null));
    $('#wind-strength').addEventListener('change', () => {
        $('#wind').checked = true;
        view.setWind(windStrength());
    });
    $('#open').addEventListener('click', () => $('#open-file').click());
    $('#open-file').addEventListener('change', async (e) => {
        const file = e.target.files[0];
        e.target.value = '';
        if (file) open(new Uint8Array(await file.arrayBuffer()));
    });
    const figure = $('#picture');
    figure.addEventListener('dragover', (e) => {
        e.preventDefault();
        figure.classList.add('dropping');
    });
    figure.addEventListener('dragleave', () => figure.classList.remove('dropping'));
    figure.addEventListener('drop', async (e) => {
        e.preventDefault();
        figure.classList.remove('dropping');
        const file = e.dataTransfer.files[0];
        if (file) open(new Uint8Array(await file.arrayBuffer()));
    });
    figure.addEventListener('wheel', (e) => {
        if (e.deltaY === 0) return;
        e.preventDefault();
        if (e.deltaY < 0) panel.grow();
        else panel.shrink();
    }, { passive: false });
    for (const button of document.querySelectorAll('button.save')) {
        button.addEventListener('click', async () => {
            if (!view.shownRecipe) return;
            const format = $('#save-format').value;
            const transparent = $('#transparent').checked;
            if (transparent && format === 'jpeg') message(fill(texts.noTransparency, 'JPEG'));
            try {
                const bytes = await pictures.make(view.shownRecipe.text(), {
                    format, scale: Number(button.dataset.scale),
                    background: transparent && format !== 'jpeg' ? 0 : undefined,
                });
                download(bytes, format);
            } catch (e) {
                message(texts.notSaved + '\n' + e.message);
            }
        });
    }
    document.addEventListener('keydown', (e) => {
        if (!(e.ctrlKey || e.metaKey) || e.altKey || document.querySelector('dialog[open]')) return;
        const key = e.key.toLowerCase();
        if (key === 'z' && !e.shiftKey) undo();
        else if ((key === 'z' && e.shiftKey) || key === 'y') redo();
        else return;
        e.preventDefault();
    });
    $('#language').addEventListener('change', (e) => {
        language = e.target.value;
        keepLanguage(language);
        showLanguage();
        slots.build();
    });
    const about = () =>
        message(`\u3000\u3000\u3000${texts.about}\u3000\u3000\u3000\n` +
                `\u3000\u3000\u3000 Sylvanor project\u3000\u3000\u3000\u3000`);
    $('#about').addEventListener('click', about);
    $('#message').addEventListener('close', () => {});

    const slots = new SlotsWindow({
        dialog: $('#slots'), naming: $('#naming'), store, texts: () => texts,
        tree: () => tree,
        loaded: (read) => {
            history.noteChange(current(), read);
            tree = read;
            panel.setController();
            keep();
            draw();
        },
        message,
    });
    $('#slots-open').addEventListener('click', () => slots.open());

    view.onResized = () => draw();
    worker.postMessage({ type: 'seed', state: crypto.getRandomValues(new Uint32Array(1))[0] });
    showLanguage();
    panel.setController();
    history.setBaseline(tree);
    // The panel's letters decide how much room the picture gets: the first pass waits for them.
    await document.fonts.ready;
    await draw();
    announceReady();
}

start().catch((e) => {
    refuseReady(e);
    throw e;
});
