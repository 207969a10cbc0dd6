#pragma once

#include "pixel_edit/pixel_edit_buffer.h"
#include "pixel_edit/stroke_recorder.h"

#include <cstddef>
#include <deque>

namespace kp {

// Undo and redo of the strokes drawn while pixel editing is on. A stroke is whatever the drawing
// does between beginStroke() and endStroke(): press to release of a tool, or one whole flood fill.
// Each stroke that changed pixels becomes one step holding only the old pixels of what it changed;
// undo and redo exchange them with the picture's, so both give the picture back bit for bit.
class StrokeHistory {
public:
    // The steps together hold at most this much; the oldest go first when a new one would pass it.
    // 256 MiB is a little more than a whole 8160 x 8160 picture (254 MiB), so even a fill over the
    // largest terrain's picture can be undone. The blocks kept while a stroke is under way are not
    // counted: they become the step, or are freed, when it ends.
    static constexpr std::size_t kDefaultMemoryCap = std::size_t(256) << 20;

    explicit StrokeHistory(std::size_t memoryCap = kDefaultMemoryCap) : m_memoryCap(memoryCap) {}
    StrokeHistory(const StrokeHistory&) = delete;
    StrokeHistory& operator=(const StrokeHistory&) = delete;
    ~StrokeHistory() { clear(); }

    // Records what the buffer's drawing methods change from now on; a stroke still open is ended
    // first. The buffer must outlive the stroke and keep its size until it ends.
    void beginStroke(PixelEditBuffer& buffer);
    // Ends the open stroke. When it changed pixels it becomes the newest step and the steps that
    // could be redone are dropped; returns whether a step was recorded.
    bool endStroke();
    bool strokeOpen() const { return m_buffer != nullptr; }

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // Undo and redo end an open stroke first, so what it drew so far is a step like any other (and a
    // stroke that drew nothing, such as a press whose release never came, is not in the way). Later
    // drawing is not recorded until the next beginStroke().
    // Puts back the pixels of the newest step not yet undone; false when there is none.
    bool undo(PixelEditBuffer& buffer);
    // Draws again the oldest step undone; false when there is none.
    bool redo(PixelEditBuffer& buffer);

    // Forgets every step and any open stroke.
    void clear();

    std::size_t undoCount() const { return m_done; }
    std::size_t redoCount() const { return m_steps.size() - m_done; }
    // Memory held by the steps.
    std::size_t memoryBytes() const { return m_bytes; }
    std::size_t memoryCap() const { return m_memoryCap; }
    // The newest step that can be undone, or null.
    const StrokeStep* lastStep() const { return m_done > 0 ? &m_steps[m_done - 1] : nullptr; }

private:
    void detach();
    bool fits(const PixelEditBuffer& buffer) const;

    std::size_t m_memoryCap;
    std::deque<StrokeStep> m_steps; // oldest first; those from m_done on were undone
    std::size_t m_done = 0;
    std::size_t m_bytes = 0;
    StrokeRecorder m_recorder;
    PixelEditBuffer* m_buffer = nullptr; // the buffer of the open stroke
};

} // namespace kp
