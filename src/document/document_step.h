#pragma once

namespace kp {

// Where changes of the document are gathered into undo steps. A step begun while another is open
// belongs to it; only the outermost one becomes an entry of the history.
class StepScope {
public:
    virtual ~StepScope() = default;
    virtual void beginStep() = 0;
    virtual void endStep() = 0;
    // For the few edits that count as a change of the file even when they change nothing (painting an
    // attribute with the value it has, drawing a stroke that is not applied yet): the file is unsaved
    // from now on, whatever the history does.
    virtual void markModified() {}
};

// Every command that changes the document runs inside one of these, so the history (and whatever
// follows the document) learns of the change in one place.
class DocumentStep {
public:
    explicit DocumentStep(StepScope& scope) : m_scope(scope) { m_scope.beginStep(); }
    ~DocumentStep() { m_scope.endStep(); }
    DocumentStep(const DocumentStep&) = delete;
    DocumentStep& operator=(const DocumentStep&) = delete;

private:
    StepScope& m_scope;
};

} // namespace kp
