// The test programs' precompiled header: the program's own plus GoogleTest and GoogleMock.
#pragma once

#include "korvio_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
