#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("parchmoria"));
    QLabel placeholder(QStringLiteral("Parchmoria"));
    placeholder.show();
    return app.exec();
}
