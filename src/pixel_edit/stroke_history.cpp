#include "pixel_edit/stroke_history.h"

namespace kp {

void StrokeHistory::beginStroke(PixelEditBuffer& buffer) {
    if (strokeOpen())
        endStroke();
    m_buffer = &buffer;
    m_recorder.start(buffer.image());
    buffer.setWriteObserver(&m_recorder);
}

bool StrokeHistory::endStroke() {
    if (!strokeOpen())
        return false;
    StrokeStep step = m_recorder.finish();
    detach();
    if (m_recorder.lost()) {
        // The stroke's old pixels could not all be kept, so the steps before it would no longer give
        // back exactly the pictures they were taken from.
        clear();
        return false;
    }
    if (step.empty())
        return false;
    while (m_steps.size() > m_done) {
        m_bytes -= m_steps.back().bytes();
        m_steps.pop_back();
    }
    m_bytes += step.bytes();
    m_steps.push_back(std::move(step));
    ++m_done;
    while (m_bytes > m_memoryCap && !m_steps.empty()) {
        m_bytes -= m_steps.front().bytes();
        m_steps.pop_front();
        --m_done;
    }
    return !m_steps.empty();
}

bool StrokeHistory::undo(PixelEditBuffer& buffer) {
    endStroke();
    if (!canUndo() || !fits(buffer))
        return false;
    m_steps[--m_done].swapWith(buffer.image());
    return true;
}

bool StrokeHistory::redo(PixelEditBuffer& buffer) {
    endStroke();
    if (!canRedo() || !fits(buffer))
        return false;
    m_steps[m_done++].swapWith(buffer.image());
    return true;
}

void StrokeHistory::clear() {
    m_recorder.abandon();
    detach();
    m_steps.clear();
    m_done = 0;
    m_bytes = 0;
}

void StrokeHistory::detach() {
    if (m_buffer)
        m_buffer->setWriteObserver(nullptr);
    m_buffer = nullptr;
}

// The steps were recorded on a picture of this size; another one cannot take their pixels.
bool StrokeHistory::fits(const PixelEditBuffer& buffer) const {
    return !m_steps.empty() && buffer.image().size() == m_steps.front().pictureSize() &&
           buffer.image().format() == QImage::Format_RGB32;
}

} // namespace kp
