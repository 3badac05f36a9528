#pragma once

#include "match/Order.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// ScheduledOrders are the orders a session holds for later steps, in the
// order they will apply: by step; within a step, an order added takes its
// place after the step's last White order when it is White's and at the
// step's end when it is Black's, so that White's go first and each side's in
// the order given, whatever the moment each arrived. Two machines in
// lockstep hear each other's orders at different moments and must apply
// them alike.
//
// A list taken from a save is kept exactly as it stands (its orders of one
// step in any order of sides), and later orders take their places in it by
// the same rule. Adding an order costs a search of the steps, never a walk
// over the orders: a machine at a hundred times the playing pace holds a
// few hundred thousand.
class ScheduledOrders {
public:
	struct Scheduled {
		int32_t step;
		Order order;
	};

	// Takes the order's place among those of its step.
	void add(const Order &order, int32_t step);
	// Goes after every order held for its step (a save's list, taken over
	// as it stands).
	void append(const Scheduled &scheduled);
	// The orders due by the step, in the order they apply, taken out.
	std::vector<Order> takeDueBy(int32_t step);
	// Every order held, in the order they will apply.
	std::vector<Scheduled> list() const;
	void clear();
	size_t size() const { return count; }
	bool empty() const { return count == 0; }

private:
	// One step's orders: those up to and including its last White order,
	// then the Black ones after it.
	struct StepOrders {
		std::vector<Order> upToLastWhite;
		std::vector<Order> blackAfter;
	};

private:
	std::map<int32_t, StepOrders> steps;
	size_t count = 0;
};
