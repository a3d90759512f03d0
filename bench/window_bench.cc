// SPDX-License-Identifier: GPL-3.0-or-later
// What a change costs the window: a slider step's handler with the paint that follows, on the
// offscreen platform, over a settings store in a temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <QTemporaryDir>
#include <QWindow>

#include "app/main_window.h"
#include "app/pass_runner.h"
#include "app/track_bar.h"
#include "app/tree_image.h"
#include "store/settings_store.h"
#include "tree/presets.h"
#include "tree/random.h"

namespace {

void PanelChange(benchmark::State& state, char preset) {
    QTemporaryDir dir;
    SettingsStore::UseFile(dir.filePath("Sylvanor.conf"));
    {
        TForm1 form;
        form.show();
        // The offscreen platform exposes the window from the event loop.
        for (int i = 0; i < 100 && !(form.windowHandle() && form.windowHandle()->isExposed()); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        form.params = Preset(preset);
        form.SetController();
        form.Sylvanor1();
        form.Image1->repaint();
        SetRandomState(12345);
        form.Passes()->counts = {};
        int step = 0;
        for (auto _ : state) {
            // Back and forth over the spread, as a drag does.
            form.TrackBarBW->setValue(60 + (step++ % 20));
            form.Image1->repaint();
        }
        state.counters["rasterised_per_step"] =
            static_cast<double>(form.Passes()->counts.rasterised) /
            static_cast<double>(state.iterations());
        form.hide();
    }
    SettingsStore::UseFile(QString());
}

}  // namespace

BENCHMARK_CAPTURE(PanelChange, PresetD800x600, 'D')->Unit(benchmark::kMillisecond)->UseRealTime();
