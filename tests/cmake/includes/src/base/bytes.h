#pragma once

namespace fixture {

struct Bytes {};

} // namespace fixture
