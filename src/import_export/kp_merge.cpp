/*
 * Connects the merge core to the editor: each function wraps the caller's OperationHost in a
 * HostProgress that lives for one merge and hands it to the core. The core does the merging and
 * reports back through that object, while its result and failure text are returned unchanged.
 */
#include "import_export/kp_merge.h"

#include <QCoreApplication>

#include <cstring>

namespace kp {

namespace {

class HostProgress final : public MergeProgress {
public:
    explicit HostProgress(OperationHost& host) : m_host(host) {}
    // The merge's captions are its step's words with the progress behind them ("Processing blocks.3/9"):
    // the words are shown in the user's language, the progress as it is.
    void caption(const std::string& text) override {
        static const char* const steps[] = {QT_TRANSLATE_NOOP("kp::KpMerge", "Processing blocks"),
                                            QT_TRANSLATE_NOOP("kp::KpMerge", "Combining tile lists.")};
        for (const char* step : steps) {
            // "Processing blocks(256/9000)" matches the first entry and keeps "(256/9000)" behind
            // the translated words. The entries must match the core's wording exactly; a caption
            // that matches neither is shown untranslated.
            if (text.starts_with(step)) {
                m_host.setCaption(QCoreApplication::translate("kp::KpMerge", step) +
                                  QString::fromStdString(text.substr(std::strlen(step))));
                return;
            }
        }
        m_host.setCaption(QString::fromStdString(text));
    }
    bool turn() override { return m_host.turn(); }
    void paletteDiffers() override {
        m_host.tell({QCoreApplication::translate(
                         "kp::KpMerge", "The palette is different. Using dither algorithm to make it fit."),
                     QCoreApplication::translate("kp::KpMerge", "Checking palettes"), PromptIcon::Warning});
    }

private:
    OperationHost& m_host;
};

} // namespace

MergeResult mergeKpFile(KpDocument& doc, const std::filesystem::path& path, OperationHost& host,
                        std::string& failure) {
    HostProgress progress(host);
    return mergeKpPath(doc, path, progress, failure);
}

// Takes the incoming document by value because the core alters its tiles and cells while merging.
MergeResult mergeKp(KpDocument& doc, KpDocument incoming, OperationHost& host, std::string& failure) {
    HostProgress progress(host);
    return mergeKpDocument(doc, std::move(incoming), progress, failure);
}

} // namespace kp
