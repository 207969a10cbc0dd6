#include "import_export/kp_merge.h"

namespace kp {

namespace {

class HostProgress final : public MergeProgress {
public:
    explicit HostProgress(OperationHost& host) : m_host(host) {}
    void caption(const std::string& text) override { m_host.setCaption(QString::fromStdString(text)); }
    bool turn() override { return m_host.turn(); }
    void paletteDiffers() override {
        m_host.tell({QStringLiteral("The palette is different. Using dither algorithm to make it fit."),
                     QStringLiteral("Checking palettes"), PromptIcon::Warning});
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

MergeResult mergeKp(KpDocument& doc, KpDocument incoming, OperationHost& host, std::string& failure) {
    HostProgress progress(host);
    return mergeKpDocument(doc, std::move(incoming), progress, failure);
}

} // namespace kp
