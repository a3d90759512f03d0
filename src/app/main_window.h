// The main window: the tree image above, the parameter panel below. The members of the tree
// parameters and appearance settings are the truth; the controls mirror them.
#pragma once

#include <QMainWindow>
#include <QString>

#include "tree/application_settings.h"
#include "tree/tree_parameters.h"

class QImage;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    /// Puts the tree parameters into the controls, holding NB at 0 meanwhile so that the
    /// drawings the controls' handlers ask for stay blank. Does not draw.
    void SetController();
    /// One full drawing pass into the tree image's bitmap.
    void Sylvanor1();
    /// The tree bitmap as the last pass left it: (outer width - 4) x (outer height - 198).
    const QImage& TreeBitmap() const;

    TreeParameters params;          ///< TW, TL, BL, BW, GR, CBL, NB and the options
    ApplicationSettings settings;   ///< MaxNB, LeafSize, DrawRange and the colours
    QString TreeName;               ///< the slot name going into and out of the naming dialog
    QString SaveTreeMemNum;         ///< the key prefix of the slot being saved ("Memory1" ...)

    // (controls and handlers follow)
};

/// The one main window, created at start.
extern TForm1* Form1;
