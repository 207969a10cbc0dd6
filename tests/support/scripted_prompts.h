#pragma once

// Prompts for tests: answers come from a queue, and everything shown is recorded.

#include "prompts/prompts.h"

#include <QList>
#include <QVector>

#include <optional>

namespace kptest {

class ScriptedPrompts final : public kp::Prompts {
public:
    struct Shown {
        QString kind; // "ask", "open", "save", "beep", "palette", "size" or "choose"
        kp::PromptMessage message;
        kp::FileDialogRequest dialog;
        kp::TerrainSize size; // what the size dialog started from
        QStringList choices{}; // for choose()
    };

    QList<kp::PromptAnswer> answers; // for ask(); Ok or Cancel by default when empty
    QList<QStringList> openAnswers;  // for openFiles(); cancelled when empty
    QList<QString> saveAnswers;      // for saveFile(); cancelled when empty
    // for choosePalette(): the palette OK gives, or nothing when the dialog is closed; closed when empty
    QList<std::optional<kp::Palette>> paletteAnswers;
    // for askTerrainSize(): the size OK gives, or nothing when cancelled; cancelled when empty
    QList<std::optional<kp::TerrainSize>> sizeAnswers;
    // for choose(): the index chosen, or nothing when cancelled; cancelled when empty
    QList<std::optional<int>> choiceAnswers;
    QVector<Shown> shown;

    kp::PromptAnswer ask(const kp::PromptMessage& message) override {
        shown.push_back({QStringLiteral("ask"), message, {}, {}});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return message.buttons == kp::PromptButtons::Ok ? kp::PromptAnswer::Ok : kp::PromptAnswer::Cancel;
    }
    QStringList openFiles(const kp::FileDialogRequest& request) override {
        shown.push_back({QStringLiteral("open"), {}, request, {}});
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    QString saveFile(const kp::FileDialogRequest& request) override {
        shown.push_back({QStringLiteral("save"), {}, request, {}});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void beep() override { shown.push_back({QStringLiteral("beep"), {}, {}, {}}); }
    void choosePalette(kp::Palette& palette) override {
        shown.push_back({QStringLiteral("palette"), {}, {}, {}});
        if (!paletteAnswers.isEmpty())
            if (const std::optional<kp::Palette> chosen = paletteAnswers.takeFirst())
                palette = *chosen;
    }
    std::optional<int> choose(const kp::PromptMessage& message, const QStringList& choices) override {
        shown.push_back({QStringLiteral("choose"), message, {}, {}, choices});
        return choiceAnswers.isEmpty() ? std::nullopt : choiceAnswers.takeFirst();
    }
    std::optional<kp::TerrainSize> askTerrainSize(const kp::TerrainSize& current) override {
        shown.push_back({QStringLiteral("size"), {}, {}, current});
        return sizeAnswers.isEmpty() ? std::nullopt : sizeAnswers.takeFirst();
    }
};

} // namespace kptest
