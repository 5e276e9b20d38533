vestora_tests(Kalix/lists kalix_lists)
