#pragma once

#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <memory>

// The graphics library builds its shared drawing context with the first
// texture and drops it with the last; one texture held for the whole run of a
// test program spares every test that rebuild. Including this header is all
// a test file needs.
namespace test {
	class SharedContext : public testing::Environment {
	public:
		void SetUp() override { keeper.reset(new sf::Texture); }
		void TearDown() override { keeper.reset(); }

	private:
		std::unique_ptr<sf::Texture> keeper;
	};

	inline testing::Environment *const sharedContext = testing::AddGlobalTestEnvironment(new SharedContext);
}
