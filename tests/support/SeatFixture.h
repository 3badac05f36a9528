#pragma once

#include "support/TestSupport.h"

#include "commander/Strength.h"
#include "content/DataDigest.h"
#include "net/NetSeat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
	// Network matches of headless seats on loopback, played in a folder of
	// their own with the shipped data set and the log read back: what the
	// network tests share.
	class SeatFixture : public ::testing::Test {
	protected:
		void SetUp() override
		{
			copyShippedResources(dir.path());
			here.reset(new InDirectory(dir.path()));
			digest = dataDigest();
		}

		NetSeat::Settings seatSettings(Strength strength, const std::string &record = "")
		{
			NetSeat::Settings settings;
			settings.strength = strength;
			settings.recordFile = record;
			settings.dataDigest = digest;
			return settings;
		}

		// Turns both seats until both have ended, or the seconds run out.
		bool playBoth(NetSeat &a, NetSeat &b, double seconds)
		{
			bool aGoes = true, bGoes = true;
			return until(seconds, [&] {
				aGoes = a.turn(1);
				bGoes = b.turn(1);
				return !aGoes && !bGoes;
			});
		}

		TempDir dir;
		std::unique_ptr<InDirectory> here;
		LogCapture log;
		uint64_t digest = 0;
	};
}
