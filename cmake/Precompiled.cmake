# The Qt headers take most of the compile time of a widget or GL file: the targets built from such
# files parse them once. ORVELLE_PCH=OFF builds without, which shows a file's missing includes.
option(ORVELLE_PCH "Precompile the Qt headers of the display, program and GUI test targets" ON)

function(orvelle_precompile_qt target)
    if(NOT ORVELLE_PCH)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        <QAction> <QApplication> <QComboBox> <QDir> <QFileInfo> <QLabel> <QLineEdit> <QListWidget>
        <QMenu> <QMouseEvent> <QOpenGLWidget> <QPlainTextEdit> <QPushButton> <QString> <QTimer>
        <QVBoxLayout> <QWidget> <functional> <memory> <string> <vector> ${ARGN})
endfunction()
