// The main window's commands that replace, store or rearrange the document, and its close request.

#include "canvas/canvas_view.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "recovery/recovery_keeper.h"
#include "terrain_list/terrain_list_view.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace kp {

void Form1::connectCommands() {
    connect(cmdNew, &QPushButton::clicked, this, &Form1::onNew);
    connect(cmdOpen, &QPushButton::clicked, this, &Form1::onOpen);
    connect(cmdSave, &QPushButton::clicked, this, &Form1::onSave);
    connect(cmdSaveAs, &QPushButton::clicked, this, &Form1::onSaveAs);
    const std::pair<QPushButton*, ListCommand> listButtons[] = {
        {cmdTop, ListCommand::Top},       {cmdUpper, ListCommand::Up},  {cmdLower, ListCommand::Down},
        {cmdBottom, ListCommand::Bottom}, {cmdCopy, ListCommand::Copy}, {cmdDel, ListCommand::Delete}};
    for (auto [button, command] : listButtons)
        connect(button, &QPushButton::clicked, this, [this, command = command] { onListCommand(command); });
    connect(picList, &TerrainListView::filesDropped, this, &Form1::onFilesDropped);
    connectImport();
    buildRecentMenu();
}

void Form1::onNew() {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts) ||
        !offerToSaveChanges(m_state.doc, m_state.pixelEditing, *m_prompts, tr("Create an empty KP file")))
        return;
    m_state.doc.makeEmpty();
    m_caption.setUntitled(true);
    m_session.startFreshHistory();
    m_state.selection.reset();
    VS1->setMaximum(0);
    terrainListRedraw();
    // The canvas scroll bars must not keep the ranges of a terrain that is gone.
    viewportUpdate();
    canvasRedraw();
    m_session.recoveryCheck();
}

void Form1::onOpen() {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts) ||
        !offerToSaveChanges(m_state.doc, m_state.pixelEditing, *m_prompts, tr("Open an existing KP file")))
        return;
    const QString path = chooseKpFileToOpen(*m_prompts);
    if (!path.isEmpty())
        OpenKPAction(path);
}

void Form1::onSave() {
    if (saveDocument(m_state.doc, m_state.pixelEditing, *m_prompts))
        m_recent.add(QString::fromStdString(m_state.doc.filePath.string()));
    m_session.recoveryCheck();
}

void Form1::onSaveAs() {
    if (saveDocumentAs(m_state.doc, m_state.pixelEditing, *m_prompts))
        m_recent.add(QString::fromStdString(m_state.doc.filePath.string()));
    m_session.recoveryCheck();
}

void Form1::onListCommand(ListCommand command) {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    const auto confirmDelete = [this] {
        const PromptMessage question{tr("Are you sure to delete this tile?"), tr("Delete tile"),
                                     PromptIcon::None, PromptButtons::YesNo};
        return m_prompts->ask(question) == PromptAnswer::Yes;
    };
    const DocumentStep step(m_session);
    const int before = m_state.doc.terrainCount();
    const ListCommandOutcome outcome = runListCommand(command, m_state.doc, m_state.selection,
                                                      {VS1->value(), VS1->pageStep()}, confirmDelete);
    for (int i = 0; i < outcome.beeps; ++i)
        m_prompts->beep();
    if (outcome.scrollValue)
        VS1->setValue(*outcome.scrollValue);
    if (outcome.layout)
        terrainListLayout();
    // A copy goes right after the run it copies.
    if (command == ListCommand::Copy) {
        const int copied = m_state.doc.terrainCount() - before;
        showNewTerrains(m_state.selection.current + copied, copied);
    }
    terrainListRedraw();
    // Another terrain may now be the current one: its scroll ranges replace the old terrain's.
    if (outcome.currentTerrainMoved)
        viewportUpdate();
    canvasRedraw();
}

void Form1::onFilesDropped(const QStringList& paths) {
    // The list takes no input while pixels are being edited.
    if (paths.isEmpty() || m_state.pixelEditing)
        return;
    const QString& path = paths.constFirst();
    if (isPictureFileName(path)) {
        runImport({path});
        return;
    }
    readKpFile(path,
               {tr("File format error."), tr("Anyway, read failed."), PromptIcon::Error, PromptButtons::Ok});
}

void Form1::closeEvent(QCloseEvent* event) {
    const bool mayClose = offerToSaveChanges(m_state.doc, m_state.pixelEditing, *m_prompts, tr("Quit"));
    event->setAccepted(mayClose);
    if (mayClose) {
        rememberPlaces();
        rememberView();
        if (m_memory)
            writeMemory();
    }
    // Closing keeps nothing: the changes were saved or the user let them go.
    if (mayClose && recovery())
        recovery()->discard();
}

} // namespace kp
