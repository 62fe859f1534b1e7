// The rules' tests run without windows: a core application object, as a tool would have, so that a
// rule that needs a widget's application fails here instead of passing on the windows' one.
#include "tests/support/RodaTestes.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RodaTestes(argc, argv);
}
