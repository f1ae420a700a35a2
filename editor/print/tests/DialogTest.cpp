#include <gtest/gtest.h>
#include "QtTestMiljo.h"
KOVLA_QT_TESTMILJO;
