#pragma once

namespace kp {

// Where changes of the document are gathered into undo steps. A step begun while another is open
// belongs to it; only the outermost one becomes an entry of the history.
class StepScope {
public:
    virtual ~StepScope() = default;
    virtual void beginStep() = 0;
    virtual void endStep() = 0;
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
