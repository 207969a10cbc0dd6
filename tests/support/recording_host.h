#pragma once

// A host for the long operations (import, merge) that records what they tell and show, and answers
// as a test sets it up.

#include "import_export/bitmap_import.h"
#include "palettes/builtin_palettes.h"

#include <QList>
#include <QStringList>

namespace kptest {

struct RecordingHost final : kp::ImportHost {
    QStringList captions;
    QList<kp::PromptMessage> told;
    QList<kp::PromptMessage> failures; // the pictures that could not be imported, in order
    int decisions = 0;                 // how often the import asked for a new document's palette
    bool windowOpen = true;            // false: the operation must stop at its next turn
    kp::Palette palette = kp::LoadBuiltInPalette(kp::BuiltInPalette::Std); // what a decision gives

    void setCaption(const QString& text) override { captions << text; }
    bool turn() override { return windowOpen; }
    void tell(const kp::PromptMessage& message) override { told << message; }
    bool pictureFailed(const QString&, const kp::PromptMessage& message) override {
        failures << message;
        return true;
    }
    void decidePalette(kp::KpDocument& doc, const kp::Picture&) override {
        ++decisions;
        doc.palette() = palette;
    }
};

} // namespace kptest
