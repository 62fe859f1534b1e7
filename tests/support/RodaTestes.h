#pragma once
// The run of a test program after its application object: GoogleTest's own arguments, then every test
// in a work folder of the run's own, since the program writes its traces and work files into its
// current folder (the program folder of the installation) and nothing may land where it was started.
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

inline int RodaTestes(int& argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/tolvar-cwd-XXXXXX"));
    if (!pasta.isValid() || !QDir::setCurrent(pasta.path())) {
        std::fprintf(stderr, "Não foi possível criar a pasta de trabalho dos testes.\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
