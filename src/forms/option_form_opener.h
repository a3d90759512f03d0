// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the save/load window from the main window's "保存／読み込み" button.
#pragma once

class TForm1;

/// Creates a fresh save/load window owned by `mainWindow`, points OptionFrm at it, shows it
/// modally and destroys it when the modal call returns, so nothing of it outlives the click
/// and OptionFrm is null again afterwards.
void OpenOptionFrm(TForm1& mainWindow);

/// Makes the main window's save/load button open the window through OpenOptionFrm. The main
/// window knows nothing of the forms, so whoever creates it wires this once.
void InstallOptionFrmOpener(TForm1& mainWindow);
