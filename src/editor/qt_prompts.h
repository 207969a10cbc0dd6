/*
 * Implements Prompts with modal Qt dialogs and the system beep, turning dialog results into the
 * program's own answer types.
 */
#pragma once

#include "prompts/prompts.h"

class QWidget;

namespace kp {

// The real dialogs, owned by the given window.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* owner) : m_owner(owner) {}

    PromptAnswer ask(const PromptMessage& message) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    void beep() override;
    void choosePalette(Palette& palette) override;
    std::optional<TerrainSize> askTerrainSize(const TerrainSize& current) override;
    std::optional<int> choose(const PromptMessage& message, const QStringList& choices) override;

private:
    // mode holds a QFileDialog::FileMode as an int, so this header needs no QFileDialog; AnyFile
    // makes it a save dialog.
    QStringList runFileDialog(const FileDialogRequest& request, int mode);

    QWidget* m_owner;
};

} // namespace kp
