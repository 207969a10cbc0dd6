#pragma once

#include "canvas/block_commands.h"
#include "document/document_step.h"
#include "document/kp_document.h"
#include "prompts/prompts.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>

namespace kp {

// Pictures in and out of the document: import (cmdAddItem, or pictures dropped on the list), KP merge
// (cmdAppend), the layer export of the selected cells and their replace from a picture. Each run that
// changes the document is one step; the window's caption shows the progress of the long ones.
class ImportCommands {
public:
    struct Window {
        std::function<bool()> pixelEditing;
        std::function<QString()> caption;
        std::function<void(const QString&)> setCaption;
        // Lets the event loop run once; false once the window has closed.
        std::function<bool()> turn;
        // The working canvas shows the picture being cut; the window takes no input meanwhile.
        std::function<void(const QImage& picture, QSize canvas)> showPicture;
        // The window takes input again, the working canvas hidden.
        std::function<void(bool on)> setEnabled;
        // cmdAppend with no file loaded opens one instead.
        std::function<void()> open;
        // The frame's "Cut off border" choice.
        std::function<bool()> clipBorder;
    };

    ImportCommands(KpDocument& doc, TerrainSelection& terrains, BlockCommands& blocks, StepScope& steps,
                   Prompts& prompts, Window window)
        : m_doc(doc), m_terrains(terrains), m_blocks(blocks), m_steps(steps), m_prompts(prompts),
          m_window(std::move(window)) {}

    // Imports the pictures, or the ones chosen in the dialog when none are given.
    void importPictures(const QStringList& dropped = {});
    void merge();
    void exportLayer(bool top);
    void replaceLayer(bool top);

private:
    KpDocument& m_doc;
    TerrainSelection& m_terrains;
    BlockCommands& m_blocks;
    StepScope& m_steps;
    Prompts& m_prompts;
    Window m_window;
};

} // namespace kp
